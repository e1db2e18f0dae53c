// Sanitizer builds only: the AddressSanitizer defaults, compiled into the game and each test
// program (the runtime asks the program for them); ASAN_OPTIONS set by hand still wins.
// - intercept_tls_get_addr=0: the leak checker otherwise notes each thread-local block that a
//   library opened at run time allocates (Mesa's software renderer opens LLVM, which has many), and
//   guesses the block's bounds from what lies in front of it; when the guess reads something else
//   it scans from a bogus address and the leak check itself crashes at exit ("Tracer caught
//   signal 11"), a failure that comes and goes with where the heap puts the block. Such blocks
//   are ordinary heap blocks that the thread's block table points to, so the leak check still
//   sees through them without the note.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif
