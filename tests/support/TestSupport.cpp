/*
 * Gives tests a working directory of their own, runs a program to its end with its output
 * captured, and reads and writes small files. runProcess has two builds: the Windows one lends the
 * child three files as its standard streams and reads them back afterwards, the other uses pipes
 * served by one poll loop. The working directory belongs to the whole process, as do the
 * descriptors and variables the Windows build swaps for a call, so calls from several threads at
 * once would disturb each other.
 */
#include "support/TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/VxPrint.h"

namespace vxtest {

#if defined(_WIN32)
namespace {
// A new folder under `base` (the C runtime has no mkdtemp).
std::string makeTempDir(const std::string& base) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string path =
            base + "/vxtest." + std::to_string(_getpid()) + "." + std::to_string(counter++);
        std::error_code error;
        // An existing folder gives false without an error, which moves on to the next counter
        // value; a real error ends the search at once.
        if (std::filesystem::create_directory(path, error)) return path;
        if (error) throw std::runtime_error("cannot make " + path + ": " + error.message());
    }
    throw std::runtime_error("no free temporary folder name under " + base);
}
}  // namespace
#endif

ScopedTempDir::ScopedTempDir() {
    char cwd[4096];
    // Taken before the chdir below; if getcwd fails it stays empty and the destructor does not
    // change back.
    if (getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
    const char* base = std::getenv("TMPDIR");
#if defined(_WIN32)
    path_ = makeTempDir(base && *base ? base : std::filesystem::temp_directory_path().string());
#else
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vxtest.XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
#endif
    if (chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
}

ScopedTempDir::~ScopedTempDir() {
    // Leaves the directory before removing it, since Windows does not delete a process's current
    // directory.
    if (!oldCwd_.empty() && chdir(oldCwd_.c_str()) != 0) {}
    // With an error code remove_all does not throw on a failed delete, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

#if defined(_WIN32)
namespace {
// One argument as the C runtime of the child splits its command line: in
// quotes, with the backslashes before a quote doubled and the quote escaped.
std::string quoted(const std::string& arg) {
    std::string out = "\"";
    size_t backslashes = 0;
    for (char c : arg) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows whether they count double: one
        // backslash before a quote becomes three and the quote, while one before a letter stays
        // one.
        out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        out += c;
    }
    // Trailing backslashes stand before the closing quote, so they are doubled to keep it from
    // being escaped.
    out.append(2 * backslashes, '\\');
    return out + "\"";
}

// Standard input, output and error of the child as files: the parent's three
// are pointed at them while the child runs, and put back after.
class Redirected {
public:
    Redirected(const std::string& in, const std::string& out, const std::string& err) {
        // Text still buffered in the parent must go out now, or it would land in the child's
        // files.
        std::fflush(nullptr);
        const int fds[3] = {
            _open(in.c_str(), _O_RDONLY | _O_BINARY),
            _open(out.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE),
            _open(err.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE)};
        for (int i = 0; i < 3; ++i) {
            if (fds[i] < 0) throw std::runtime_error("cannot open the child's standard files");
            saved_[i] = _dup(i);
            _dup2(fds[i], i);
            _close(fds[i]);
        }
    }
    ~Redirected() {
        for (int i = 0; i < 3; ++i) {
            _dup2(saved_[i], i);
            _close(saved_[i]);
        }
    }
    Redirected(const Redirected&) = delete;
    Redirected& operator=(const Redirected&) = delete;

private:
    int saved_[3] = {-1, -1, -1};
};
}  // namespace

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::map<std::string, std::string>& env) {
    static unsigned counter = 0;
    const std::string base = (std::filesystem::temp_directory_path() /
                              ("vxproc." + std::to_string(_getpid()) + "." + std::to_string(counter++)))
                                 .string();
    writeFile(base + ".in", input);
    // The build's paths are those of the build machine: under wine, drive Z:.
    const std::string path = !program.empty() && program[0] == '/' ? "Z:" + program : program;
    std::vector<std::string> words = {quoted(path)};
    for (const auto& a : args) words.push_back(quoted(a));
    // These pointers look into the strings of words, so words must be complete before this and
    // outlive the call.
    std::vector<const char*> argv;
    for (const auto& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    // The child inherits the environment: set for the call, then put back.
    std::vector<std::pair<std::string, std::string>> saved;
    for (const auto& [k, v] : env) {
        const char* old = std::getenv(k.c_str());
        // A variable that was not set is saved as empty, and putting back an empty value removes
        // it again.
        saved.emplace_back(k, old != nullptr ? old : "");
        _putenv_s(k.c_str(), v.c_str());
    }
    intptr_t status = -1;
    {
        // The inner scope restores the parent's descriptors and closes the files before they are
        // read and removed below.
        Redirected redirected(base + ".in", base + ".out", base + ".err");
        status = _spawnv(_P_WAIT, path.c_str(), argv.data());
    }
    for (const auto& [k, v] : saved) _putenv_s(k.c_str(), v.c_str());
    // A Windows program's console text ends its lines with CR LF; the tests
    // compare the text as documented, with LF.
    ProcessResult result;
    result.out = readTextFile(base + ".out");
    result.err = readTextFile(base + ".err");
    // _spawnv returns -1 when the program cannot be started; 127 matches what the POSIX build
    // reports then.
    result.status = status < 0 ? 127 : static_cast<int>(status);
    for (const char* suffix : {".in", ".out", ".err"}) std::remove((base + suffix).c_str());
    return result;
}
#else
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input, const std::map<std::string, std::string>& env) {
    int inPipe[2], outPipe[2], errPipe[2];
    if (pipe(inPipe) || pipe(outPipe) || pipe(errPipe)) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        // Above all the child must drop its copy of inPipe[1]: while it holds a write end, its own
        // standard input never ends.
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
        // Set after the fork, so the parent's environment stays as it was.
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or print twice.
        _exit(127);
    }
    // The parent gives up the child's ends; with a write end still open here, reading the outputs
    // would never reach the end.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    // A child may end without reading its input; the write then fails with EPIPE instead of
    // killing the test process. The setting outlasts this call.
    signal(SIGPIPE, SIG_IGN);

    ProcessResult result;
    size_t written = 0;
    int inFd = inPipe[1];
    if (input.empty()) {
        close(inFd);
        inFd = -1;
    }
    bool outOpen = true, errOpen = true;
    char buf[65536];
    while (outOpen || errOpen) {
        std::vector<pollfd> fds;
        if (outOpen) fds.push_back({outPipe[0], POLLIN, 0});
        if (errOpen) fds.push_back({errPipe[0], POLLIN, 0});
        if (inFd >= 0) fds.push_back({inFd, POLLOUT, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (const auto& p : fds) {
            // Any event counts, not just the one asked for: a hang-up leads to a read of 0 bytes,
            // which closes that stream's part of the loop.
            if (!p.revents) continue;
            if (p.fd == inFd) {
                ssize_t n = write(inFd, input.data() + written, input.size() - written);
                // A write may take only part of the input, so the next one continues from here.
                if (n > 0) written += static_cast<size_t>(n);
                if (n < 0 || written == input.size()) {
                    close(inFd);
                    inFd = -1;
                }
                continue;
            }
            ssize_t n = read(p.fd, buf, sizeof buf);
            if (n <= 0) {
                if (p.fd == outPipe[0]) outOpen = false;
                else errOpen = false;
                continue;
            }
            (p.fd == outPipe[0] ? result.out : result.err).append(buf, static_cast<size_t>(n));
        }
    }
    // Reached with input left over when the child closed both outputs first; closing before
    // waitpid lets a child still reading see the end.
    if (inFd >= 0) close(inFd);
    close(outPipe[0]);
    close(errPipe[0]);
    int st = 0;
    waitpid(pid, &st, 0);
    // An exit with 3 gives 3; death by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    return result;
}
#endif

std::string readFile(const std::string& path) {
    // The program in this process buffers its console-copy log until the
    // end of a run: what it printed so far is what a test reads.
    OsVxPrint::getInstance()->flush();
    // A file that cannot be opened reads as empty text, so use fileExists to tell it from an empty
    // one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::string textLines(const std::string& text) {
#if defined(_WIN32)
    std::string out;
    out.reserve(text.size());
    // Drops a CR only directly before an LF: "a\r\r\n" becomes "a\r\n", and a lone CR stays.
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
#else
    return text;
#endif
}

std::string readTextFile(const std::string& path) { return textLines(readFile(path)); }

bool fileExists(const std::string& path) {
    struct stat st {};
    // Directories count as existing too.
    return stat(path.c_str(), &st) == 0;
}

void writeFile(const std::string& path, const std::string& content) {
    // Binary mode keeps LF as written on Windows, and older content is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

}  // namespace vxtest
