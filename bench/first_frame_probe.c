// Loaded into the game (LD_PRELOAD) by bench/first_frame.sh: at the window's first present it
// prints the time from the window's opening (SDL's first hint), the time since exec
// (FIRST_FRAME_T0, ns of CLOCK_REALTIME, set just before), the processor time and the page
// faults so far, then ends the process. Not part of the game.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static struct timespec opened;

static double Ms(struct timespec t) {
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static double Tv(struct timeval t) {
    return (double)t.tv_sec * 1e3 + (double)t.tv_usec / 1e3;
}

static void Report(void) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    const char* t0 = getenv("FIRST_FRAME_T0");
    const double exec = t0 ? Ms(now) - atof(t0) / 1e6 : -1.0;
    fprintf(stderr, "first-frame: opened %.1f ms, exec %.1f ms, cpu %.1f ms, faults %ld\n",
            Ms(now) - Ms(opened), exec, Tv(ru.ru_utime) + Tv(ru.ru_stime), ru.ru_minflt + ru.ru_majflt);
    _exit(0);
}

int SDL_SetHint(const char* name, const char* value) {
    static int (*real)(const char*, const char*);
    if (!real) real = (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "SDL_SetHint");
    if (!opened.tv_sec) clock_gettime(CLOCK_REALTIME, &opened);
    return real(name, value);
}

// The software renderer's present.
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int n) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))dlsym(RTLD_NEXT, "SDL_UpdateWindowSurfaceRects");
    const int done = real(window, rects, n);
    Report();
    return done;
}

// An accelerated renderer's.
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    real(renderer);
    Report();
}
