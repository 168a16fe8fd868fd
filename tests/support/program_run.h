#pragma once

#include <map>
#include <string>
#include <vector>

/// Runs one of the build's programs as a child process, without a shell between, for tests of whole programs.
struct ProgramRun {
    int status = -1;     // the exit status; -1 when it did not end by exiting
    std::string errors;  // what it printed to standard error
};

/// `name` lies beside the test program. `environment` changes the test's own: an empty value removes a variable.
ProgramRun RunProgram(const std::string& name, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {});

/// One of the build's programs running beside the test, for tests of several processes. The destructor kills it.
class BackgroundProgram {
public:
    BackgroundProgram(const std::string& name, const std::vector<std::string>& arguments,
                      const std::map<std::string, std::string>& environment = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;

    bool started() const { return pid > 0; }
    /// The exit status; -1 when it did not exit by itself within the wall seconds, or ended by a signal.
    int Wait(double seconds);
    /// At once, without letting it say goodbye.
    void Kill();
    /// Asks it to end with SIGTERM and gives its exit status, as `Wait` does; killed if it outlasts the wall seconds.
    /// Under the sanitizers that status also tells whether the leak check at its exit found anything.
    int Stop(double seconds);
    /// What it printed to standard error and out so far.
    std::string Output() const;

private:
    int pid = -1;
    int status = -1;
    std::string outputFile;
};
