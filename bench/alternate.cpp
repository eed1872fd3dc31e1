// Runs two commands in turn, A B A B ..., each as a fresh process, and prints the medians of
//   wall_ms  the wall time from fork to the end of wait4(), on the monotonic clock
//   cpu_ms   the child's processor time, user and system (of wait4())
//   rss_mib  the child's peak resident set size (ru_maxrss of wait4())
//   printed  the number the child printed on its standard output, when it printed one
// as lines "NAME MEDIAN_A MEDIAN_B". Alternating the two lets slow drift of the machine fall on
// both alike. One untimed run of each comes first, so both find the same files in the page cache.
//
//   bench_alternate RUNS COMMAND_A... -- COMMAND_B...
// The child's standard error goes where this program's goes; a child that fails ends the run.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct Sample {
    double wallMs = 0;
    double cpuMs = 0;
    double rssMib = 0;
    std::string printed;
};

double toMs(timeval t)
{
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

[[noreturn]] void fail(const char* what)
{
    std::perror(what);
    std::exit(2);
}

Sample runOnce(const std::vector<char*>& command)
{
    int out[2];
    if (pipe(out) != 0)
        fail("pipe");
    const double start = nowMs();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execvp(command[0], command.data());
        std::perror(command[0]);
        _exit(127);
    }
    close(out[1]);
    Sample sample;
    char buffer[256];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            sample.printed.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            fail("read");
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            fail("wait4");
    }
    sample.wallMs = nowMs() - start;
    sample.cpuMs = toMs(usage.ru_utime) + toMs(usage.ru_stime);
    sample.rssMib = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_alternate: %s failed (status %d)\n", command[0], status);
        std::exit(1);
    }
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 5)
        return std::fprintf(stderr, "usage: %s RUNS COMMAND_A... -- COMMAND_B...\n", argv[0]), 2;
    const int runs = std::atoi(argv[1]);
    std::vector<char*> commands[2];
    int side = 0;
    for (int i = 2; i < argc; ++i) {
        if (side == 0 && std::strcmp(argv[i], "--") == 0)
            side = 1;
        else
            commands[side].push_back(argv[i]);
    }
    if (runs < 1 || commands[0].empty() || commands[1].empty())
        return std::fprintf(stderr, "%s: need RUNS > 0 and two commands\n", argv[0]), 2;
    for (auto& command : commands)
        command.push_back(nullptr);

    for (const auto& command : commands)
        runOnce(command); // warm-up, not counted
    std::vector<double> wall[2], cpu[2], rss[2], printed[2];
    for (int run = 0; run < runs; ++run) {
        for (int s = 0; s < 2; ++s) {
            const Sample sample = runOnce(commands[s]);
            wall[s].push_back(sample.wallMs);
            cpu[s].push_back(sample.cpuMs);
            rss[s].push_back(sample.rssMib);
            if (!sample.printed.empty())
                printed[s].push_back(std::strtod(sample.printed.c_str(), nullptr));
        }
    }
    std::printf("wall_ms %.3f %.3f\n", median(wall[0]), median(wall[1]));
    std::printf("cpu_ms %.3f %.3f\n", median(cpu[0]), median(cpu[1]));
    std::printf("rss_mib %.3f %.3f\n", median(rss[0]), median(rss[1]));
    if (printed[0].size() == wall[0].size() && printed[1].size() == wall[1].size())
        std::printf("printed %.4f %.4f\n", median(printed[0]), median(printed[1]));
    return 0;
}
