// The C test program (c_client.c, built with cc against the installed
// headers) run as a child process: arguments and environment in, its
// standard output and error read line by line, its standard input closed
// to let it finish.
#ifndef BREVIX_TEST_CORE_CLIENT_H
#define BREVIX_TEST_CORE_CLIENT_H

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kt_core {

class Client {
public:
    Client(const std::vector<std::string> &args,
           const std::vector<std::pair<std::string, std::string>> &env)
    {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0)
            return;
        std::vector<std::string> argv;
        std::istringstream emu(KIT_C_EMULATOR);
        for (std::string w; emu >> w;)
            argv.push_back(w);
        argv.push_back(KIT_C_CLIENT);
        argv.insert(argv.end(), args.begin(), args.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(in[0]);
            close(in[1]);
            close(out[0]);
            close(out[1]);
            for (auto &e : env)
                setenv(e.first.c_str(), e.second.c_str(), 1);
            std::vector<char *> v;
            for (auto &a : argv)
                v.push_back(const_cast<char *>(a.c_str()));
            v.push_back(nullptr);
            execvp(v[0], v.data());
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        in_ = in[1];
        out_ = out[0];
    }

    ~Client()
    {
        close_input();
        if (pid_ > 0 && status_ == -1000) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0)
            close(out_);
    }

    bool started() const { return pid_ > 0; }

    // Next line of output (without the newline); "" at the end or after
    // timeout_ms.
    std::string line(int timeout_ms = 30000)
    {
        for (;;) {
            size_t nl = buf_.find('\n');
            if (nl != std::string::npos) {
                std::string l = buf_.substr(0, nl);
                buf_.erase(0, nl + 1);
                return l;
            }
            if (!fill(timeout_ms)) {
                std::string l = buf_;
                buf_.clear();
                return l;
            }
        }
    }

    void close_input()
    {
        if (in_ >= 0)
            close(in_);
        in_ = -1;
    }

    // Everything still to come, then the exit status (-signal when killed).
    int finish(std::string *rest = nullptr, int timeout_ms = 30000)
    {
        close_input();
        while (fill(timeout_ms))
            ;
        if (rest)
            *rest = buf_;
        buf_.clear();
        int st = 0;
        if (pid_ > 0 && waitpid(pid_, &st, 0) == pid_)
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -WTERMSIG(st);
        return status_;
    }

private:
    bool fill(int timeout_ms)
    {
        if (out_ < 0)
            return false;
        struct pollfd p = {out_, POLLIN, 0};
        if (poll(&p, 1, timeout_ms) <= 0)
            return false;
        char b[4096];
        ssize_t n = read(out_, b, sizeof b);
        if (n <= 0)
            return false;
        buf_.append(b, (size_t)n);
        return true;
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1;
    int status_ = -1000;
    std::string buf_;
};

}  // namespace kt_core

#endif
