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
