vozaroz_test(tst_window GUI)
vozaroz_test(tst_window_form GUI)
vozaroz_test(tst_window_layoutcommands GUI)
