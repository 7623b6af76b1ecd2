// spawn_peak PROGRAM [ARGS...]: runs the program with its output discarded and prints its
// wall seconds and peak resident KiB ("0.0123 4567"); exits 1 when it fails. Uses libc only,
// so the launcher adds about a megabyte at most to the peak it reports.
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fputs("usage: spawn_peak PROGRAM [ARGS...]\n", stderr);
        return 2;
    }
    timespec begin{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &begin);
    const pid_t pid = fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, 1);
            dup2(null, 2);
        }
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return 1;
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        fprintf(stderr, "spawn_peak: %s failed (status %d)\n", argv[1], status);
        return 1;
    }
    const double seconds = static_cast<double>(end.tv_sec - begin.tv_sec) + static_cast<double>(end.tv_nsec - begin.tv_nsec) * 1e-9;
    printf("%.6f %ld\n", seconds, usage.ru_maxrss);
    return 0;
}
