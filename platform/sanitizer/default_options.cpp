// The sanitizers' settings, built into every program of an instrumented build
// (PLX_SANITIZE), so that a test, a program a test starts and a program run by hand all
// stop at their first finding and skip the same known reports. The environment
// (ASAN_OPTIONS, ...) may still override them.

extern "C" {

#if defined(PLX_SANITIZE_ADDRESS)
// Uses of a stack frame after its function returned are not looked for: that check costs
// the most time and memory, and CI runs the suite on two cores.
const char* __asan_default_options() {
  return "halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0";
}
const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }
// A program's standard error is part of what the tests check: the list of suppressions
// used is not printed at exit.
const char* __lsan_default_options() {
  return "print_suppressions=0:suppressions=" PLX_LEAK_SUPPRESSIONS;
}
#endif

#if defined(PLX_SANITIZE_THREAD)
const char* __tsan_default_options() { return "halt_on_error=1:second_deadlock_stack=1"; }
#endif

}  // extern "C"
