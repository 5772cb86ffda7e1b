# SPDX-License-Identifier: GPL-3.0-or-later
# Run-time options of the sanitizer build, for the ENVIRONMENT of every test
# (tarmelon_add_test adds them), so that ctest in build/asan works on its own.
#
# UBSan stops at its first finding: a report that scrolls past in a passing test
# is a fault nobody reads. LSan may skip the leaks listed in lsan.supp, which are
# Qt's and its libraries', never ours.
set(TARMELON_SANITIZER_ENVIRONMENT
    "ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp:print_suppressions=0")
