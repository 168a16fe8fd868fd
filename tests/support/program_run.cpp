/*
 * Starts programs from the build's folder with posix_spawn, with the test's environment changed as
 * asked and their output sent to files. RunProgram blocks until the child ends and hands back its
 * status and errors. BackgroundProgram keeps the child's pid instead: a positive pid means a child
 * that is not yet reaped, and Wait or Kill sets it to -1 once it is.
 */
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "engine/base/files.h"

extern char** environ;

namespace {

// Inherited entries that the changes name are dropped first, so a changed variable appears once
// and not beside its old value. With {TZ: ""} the old TZ goes and nothing takes its place.
std::vector<std::string> ChangedEnvironment(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        std::string_view entry = *variable;
        if (!changes.contains(std::string(entry.substr(0, entry.find('='))))) variables.emplace_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty()) variables.push_back(name + "=" + value);
    }
    return variables;
}

// The pointers lead into the given strings, which must stay alive and unchanged until the spawn is
// done. The null at the end is how posix_spawn finds the end of argv and envp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment) {
    engine::TemporaryFolder folder;
    // A file takes the whole output, where a pipe could fill up and block the child while waitpid
    // waits for it. The folder outlives the read at the end of the function.
    std::string errors = (folder.path() / "errors.txt").string();
    std::string program = (engine::ProgramFolder() / name).string();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = ChangedEnvironment(environment);
    std::vector<char*> argv = Pointers(words), envp = Pointers(variables);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ProgramRun run;
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(child, &status, 0);
        // When the spawn itself fails, this is skipped and the status keeps its default of -1.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.errors = engine::ReadFile(errors).value_or("");
    return run;
}

BackgroundProgram::BackgroundProgram(const std::string& name, const std::vector<std::string>& arguments,
                                     const std::map<std::string, std::string>& environment) {
    static int count = 0;
    // The process id keeps test programs that run at the same time apart, the counter the children
    // within one of them.
    outputFile = (std::filesystem::temp_directory_path() /
                  ("velk-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".out"))
                     .string();
    std::string program = (engine::ProgramFolder() / name).string();
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables = ChangedEnvironment(environment);
    std::vector<char*> argv = Pointers(words), envp = Pointers(variables);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in order, so standard output must be open before it is duplicated. Both
    // streams then share one file offset and do not overwrite each other.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) pid = child;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram() {
    Kill();
    std::filesystem::remove(outputFile);
}

int BackgroundProgram::Wait(double seconds) {
    // A reaped child cannot be waited for again, so later calls give the stored status.
    if (pid <= 0) return status;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        int raw = 0;
        // WNOHANG gives 0 while the child still runs. Clearing the pid afterwards keeps Kill from
        // signalling a number that the system may have given to another process.
        if (waitpid(pid, &raw, WNOHANG) == pid) {
            pid = -1;
            status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The pid is kept here: the child still runs and can be waited for again, or killed.
    return -1;
}

void BackgroundProgram::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait ends, and it leaves no zombie behind.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

int BackgroundProgram::Stop(double seconds) {
    if (pid <= 0) return status;
    kill(pid, SIGTERM);
    int stopped = Wait(seconds);
    // Does nothing when Wait has already reaped the child.
    Kill();
    return stopped;
}

std::string BackgroundProgram::Output() const { return engine::ReadFile(outputFile).value_or(""); }
