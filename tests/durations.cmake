# How long the longest test entries ran, in seconds, with all tests side by
# side (ctest -j8, both engines) on a machine of the project's kind.
# ctest starts them first, longest first, so that none of them runs last and
# alone; and each one's time limit is a multiple of its own time, never
# below the default limit, so that a machine several times busier than
# that, or a slow disk, still runs it to its end. Entries not named here
# took under half a minute.
set(VURN_TEST_SECONDS
    accountsets_crash_test_FirstStart_Sqlite 205
    accountsets_crash_test_Creation_Postgres 146
    accountsets_crash_test_Deletion_Postgres 145
    accountsets_crash_test_FirstStart_Postgres 143
    start_login_test 117
    start_login_window_test 89
    accountsets_crash_test_Deletion_Sqlite 89
    accountsets_windows_test 83
    admin_operators_test 73
    accountsets_crash_test_Creation_Sqlite 72
    masterdata_supplier_window_test 60
    ledger_cancel_window_test 59
    ledger_reversal_window_test 55
    accountsets_backup_test 53
    accounts_opening_window_test 52
    ledger_processes_test 49
    accountsets_set_password_test 46
    ledger_posting_test 46
    vouchers_voucher_transactions_test 41
    queries_material_query_test 37
    accounts_elsewhere_test 36
    vouchers_entry_stockin_test 36
    ledger_posting_manager_test 36
    vouchers_stocktake_test 35
    vouchers_list_shared_test 35
    db_statement_test 35
    accounts_money_range_test 34
    layout_windows_layout_test 34
    accounts_instalment_window_test 33
    accountsets_creation_test 33
    ledger_reversal_refusals_test 33
    queries_query_windows_test 33
    masterdata_supplier_store_test 32
    masterdata_master_write_test 32
    plans_plan_windows_test 32
    vouchers_entry_arrival_test 32
    masterdata_place_disabled_records_test 31
    masterdata_catalogue_window_test 30
)
