// Memory the system's font, graphics and sound libraries keep for the life of the process
// (fontconfig's configuration, Mesa's and X11's state) is not ours to free; under the
// sanitizer build these would read as leaks of the tests.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libGLX_mesa\n"
           "leak:libGLdispatch\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libdbus\n"
           "leak:libSDL2\n"
           "leak:libopenal\n";
}
