#pragma once
// Runs the real quillock-cli binary in its own session (so it has no
// controlling terminal), with a private configuration folder.

#include <string>
#include <vector>

struct CCliRun {
    int status = -1;  // exit status, or -1 when it did not exit normally
    std::string out;
    std::string err;
};

class CCliRunner {
public:
    // `folder`: the working folder; the configuration lives below it.
    explicit CCliRunner(std::string folder);
    CCliRun Run(const std::vector<std::string>& args, const std::string& input = {}) const;
    // The binary: $QK_BIN_DIR/quillock-cli.
    static std::string Binary();
    std::vector<std::string> Environment() const;
    // Further VAR=value entries for every run.
    void AddEnvironment(std::string entry) { m_extraEnv.push_back(std::move(entry)); }

private:
    std::string m_folder;
    std::vector<std::string> m_extraEnv;
};
