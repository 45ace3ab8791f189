// first-window TITLE PROGRAM [ARGS...]: starts PROGRAM and prints the milliseconds until a
// top-level window titled TITLE is mapped (on a display without a window manager), then ends it.
// A program that ends before its window is mapped prints nothing and fails the run (status 1).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 3;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    for (;;) {
        // Between events, a look whether the program is still there to map a window.
        if (XPending(d) == 0) {
            struct pollfd connection = {ConnectionNumber(d), POLLIN, 0};
            if (poll(&connection, 1, 100) == 0) {
                if (waitpid(pid, NULL, WNOHANG) == pid)
                    return 1;
                continue;
            }
        }
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != MapNotify)
            continue;
        char* name = NULL;
        if (XFetchName(d, e.xmap.window, &name) && name && strcmp(name, argv[1]) == 0) {
            printf("%.1f\n", now_ms() - start);
            XFree(name);
            break;
        }
        if (name)
            XFree(name);
    }
    kill(pid, SIGTERM);
    waitpid(pid, NULL, 0);
    return 0;
}
