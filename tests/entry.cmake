vozaroz_test(tst_entry_rules)
vozaroz_test(tst_entry_payee GUI)
vozaroz_test(tst_entry_boxes GUI SOURCES support/FocusCounter.cpp)
