vozaroz_test(tst_print_engine)
vozaroz_test(tst_printer_choice)
vozaroz_test(tst_print_pdf GUI)
