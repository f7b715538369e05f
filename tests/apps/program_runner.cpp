// posix_spawn of the pellam program with standard input, output and error through temporary files.
#include "tests/apps/program_runner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace {

// A temporary file that is removed when the object goes.
class TempFile {
public:
    TempFile() {
        char name[] = "/tmp/pellam-apps-test-XXXXXX";
        int fd = mkstemp(name);
        if (fd < 0)
            throw std::runtime_error("mkstemp failed");
        close(fd);
        path_ = name;
    }
    ~TempFile() { unlink(path_.c_str()); }
    const std::string& path() const { return path_; }
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

private:
    std::string path_;
};

std::vector<std::string> childEnvironment(const ProgramOptions& options) {
    std::map<std::string, std::optional<std::string>> changes = options.environment;
    if (!changes.count("PELLAM_LIBRARY"))
        changes["PELLAM_LIBRARY"] = std::string(PELLAM_LIBRARY_PATH);
    // A test run from a terminal never shows its dialogs there.
    if (!changes.count("PELLAM_PRESENTER"))
        changes["PELLAM_PRESENTER"] = std::string("headless");
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        std::string name = entry.substr(0, entry.find('='));
        if (!changes.count(name))
            env.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value)
            env.push_back(name + "=" + *value);
    return env;
}

}  // namespace

ProgramRun runPellam(const std::vector<std::string>& args, const ProgramOptions& options) {
    TempFile in, out, err;
    {
        std::ofstream f(in.path(), std::ios::binary);
        f << options.input;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.path().c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.path().c_str(), O_WRONLY | O_TRUNC, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err.path().c_str(), O_WRONLY | O_TRUNC, 0);

    std::vector<std::string> argStrings;
    argStrings.push_back(PELLAM_PROGRAM_PATH);
    argStrings.insert(argStrings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStrings)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStrings = childEnvironment(options);
    std::vector<char*> envp;
    for (std::string& e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    ProgramRun run;
    pid_t pid;
    int rc = posix_spawn(&pid, PELLAM_PROGRAM_PATH, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.err = std::string("posix_spawn failed: ") + std::strerror(rc);
        return run;
    }
    // Waits for the child, killing it when it outlives the time it is given.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    bool timedOut = false;
    while (true) {
        rusage usage{};
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) run.peakKilobytes = usage.ru_maxrss;
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(pid, SIGKILL);
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.exitCode = WIFEXITED(status) && !timedOut ? WEXITSTATUS(status) : -1;
    run.out = out.read();
    run.err = err.read();
    if (timedOut) run.err += "\n(killed after " + std::to_string(options.timeoutSeconds) + " s)";
    return run;
}

std::string writeScript(const std::string& name, const std::string& text)
{
    // The process id keeps parallel test processes (and other builds' runs) off each other's files.
    std::string path = testing::TempDir() + "pellam-" + std::to_string(getpid()) + "-" + name;
    std::ofstream(path) << text;
    return path;
}
