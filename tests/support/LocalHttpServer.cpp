/*
 * Answers HTTP requests over loopback sockets, with one thread accepting connections and a worker
 * thread for each. A worker reads the request, copies its route's handler under the mutex, runs it
 * unlocked, waits out a hold or delay, then sends the reply and closes the connection. Shutdown
 * reaches blocked threads in two ways: a pipe wakes those in poll, a condition variable those
 * holding a reply back.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace pellmora::test {

namespace {
// Checked before each read, so a head can still grow past it by one 2048-byte buffer.
constexpr size_t kMaxHeadBytes = 16 * 1024;
// A request announcing a longer body is dropped without a reply.
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024;

const char* Reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 307: return "Temporary Redirect";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

// Loops because send may take only part of the data. MSG_NOSIGNAL turns a closed peer into an
// error return instead of a SIGPIPE that would end the process; on an error or timeout the rest is
// dropped.
void SendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}
}  // namespace

LocalHttpServer::LocalHttpServer() {
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) throw std::runtime_error("LocalHttpServer: pipe failed");
    _wakeRead = wake[0];
    _wakeWrite = wake[1];

    _listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname below writes the port really bound back into this structure, from which `_port`
    // is read.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (_listenFd < 0 || bind(_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(_listenFd, 16) != 0 || getsockname(_listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // The destructor does not run for an object whose constructor throws, so the descriptors
        // are closed by hand.
        if (_listenFd >= 0) close(_listenFd);
        close(_wakeRead);
        close(_wakeWrite);
        throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
    }
    _port = ntohs(address.sin_port);
    // Started last, because the loop uses the listening socket and the pipe at once.
    _acceptThread = std::thread(&LocalHttpServer::AcceptLoop, this);
}

LocalHttpServer::~LocalHttpServer() {
    {
        // Setting the flag under the mutex keeps a worker from testing it, missing the change and
        // then sleeping through the notification.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _stopped.notify_all();
    // The pipe stays readable from now on, which wakes every poll of every thread.
    char byte = 1;
    [[maybe_unused]] ssize_t written = write(_wakeWrite, &byte, 1);
    // Joined before the workers, since a late connection could otherwise grow the vector while the
    // loop below walks it.
    _acceptThread.join();
    for (auto& worker : _workers) worker.join();
    close(_listenFd);
    close(_wakeRead);
    close(_wakeWrite);
}

// Replaces any handler already set for the path. Requests that have copied the old one still
// finish with it.
void LocalHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(handler);
}

void LocalHttpServer::Route(const std::string& path, const HttpReply& reply) {
    Route(path, [reply](const ServedRequest&) { return reply; });
}

void LocalHttpServer::ReleaseHeld() {
    {
        std::lock_guard lock(_mutex);
        _released = true;
    }
    // Workers sitting out a delay wake here too, but their condition looks only at `_stopping`, so
    // they go on waiting.
    _stopped.notify_all();
}

void LocalHttpServer::SetFailure(Failure failure) {
    std::lock_guard lock(_mutex);
    _failure = failure;
}

int LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(_mutex);
    auto it = _counts.find(path);
    return it == _counts.end() ? 0 : it->second;
}

std::string LocalHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

void LocalHttpServer::AcceptLoop() {
    for (;;) {
        pollfd fds[2] = {{_listenFd, POLLIN, 0}, {_wakeRead, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) continue;
        // Stopping takes precedence over a connection that is ready at the same time.
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = accept4(_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        _workers.emplace_back(&LocalHttpServer::Serve, this, fd);
    }
}

bool LocalHttpServer::ReadRequest(int fd, std::string& head) {
    char buffer[2048];
    // The whole head is searched again after each read, because the blank line may arrive split
    // over two.
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kMaxHeadBytes) return false;
        pollfd fds[2] = {{fd, POLLIN, 0}, {_wakeRead, POLLIN, 0}};
        // The five seconds apply to each wait for data, not to the request as a whole.
        if (poll(fds, 2, 5000) <= 0 || fds[1].revents) return false;
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        head.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

// The head may already hold the start of the body; the rest follows up to Content-Length.
bool LocalHttpServer::ReadBody(int fd, std::string& head, ServedRequest& request) {
    const size_t end = head.find("\r\n\r\n") + 4;
    // Header names are case-insensitive, hence the lowered copy. It stops at the blank line, so
    // text in the body cannot pass for a header.
    std::string lower = head.substr(0, end);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const size_t at = lower.find("\r\ncontent-length:");
    size_t length = 0;
    // 17 is the length of the searched text, line break included. strtoul skips the space before
    // the number and stops at the line's end.
    if (at != std::string::npos) length = std::strtoul(lower.c_str() + at + 17, nullptr, 10);
    if (length > kMaxBodyBytes) return false;
    request.body = head.substr(end);
    char buffer[4096];
    while (request.body.size() < length) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {_wakeRead, POLLIN, 0}};
        if (poll(fds, 2, 5000) <= 0 || fds[1].revents) return false;
        ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
        if (n <= 0) return false;
        request.body.append(buffer, static_cast<size_t>(n));
    }
    // Cuts off bytes received beyond the announced length; without the header the length is 0 and
    // the body ends up empty.
    request.body.resize(length);
    return true;
}

// True when the full delay has passed, false when the server is stopping.
bool LocalHttpServer::WaitOrStop(std::chrono::milliseconds delay) {
    std::unique_lock lock(_mutex);
    return !_stopped.wait_for(lock, delay, [this] { return _stopping; });
}

void LocalHttpServer::Serve(int fd) {
    // A client that stops reading must not keep the destructor waiting.
    timeval sendLimit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    std::string head;
    if (!ReadRequest(fd, head)) {
        close(fd);
        return;
    }
    ServedRequest request;
    std::string line = head.substr(0, head.find("\r\n"));
    size_t space1 = line.find(' ');
    // "GET /a?x=1 HTTP/1.1" gives method GET, target /a?x=1 and path /a. With fewer than two
    // spaces all three stay empty.
    size_t space2 = line.find(' ', space1 == std::string::npos ? 0 : space1 + 1);
    if (space1 != std::string::npos && space2 != std::string::npos) {
        request.method = line.substr(0, space1);
        request.target = line.substr(space1 + 1, space2 - space1 - 1);
        request.path = request.target.substr(0, request.target.find('?'));
    }
    if (!ReadBody(fd, head, request)) {
        close(fd);
        return;
    }

    Handler handler;
    Failure failure;
    {
        // The handler is copied out so that it runs without the lock: it may call Route or
        // RequestCount itself, and a slow one blocks nobody. Counting comes before the failure
        // check, so requests that are made to fail count too.
        std::lock_guard lock(_mutex);
        ++_counts[request.path];
        failure = _failure;
        auto it = _routes.find(request.path);
        if (it != _routes.end()) handler = it->second;
    }

    HttpReply reply;
    if (failure == Failure::CloseWithoutAnswer) {
        close(fd);
        return;
    } else if (failure == Failure::Status500) {
        reply = {500, "Internal Server Error", {}, {}};
    } else if (handler) {
        reply = handler(request);
    } else {
        reply = {404, "Not Found", {}, {}};
    }

    // The hold comes before the delay, so a reply with both starts its delay only once released.
    if (reply.held) {
        std::unique_lock lock(_mutex);
        _stopped.wait(lock, [this] { return _stopping || _released; });
        if (_stopping) {
            lock.unlock();
            close(fd);
            return;
        }
    }
    if (reply.delay.count() > 0 && !WaitOrStop(reply.delay)) {
        close(fd);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    response += "Content-Type: text/plain\r\nConnection: close\r\n";
    response += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (auto& [name, value] : reply.headers) response += name + ": " + value + "\r\n";
    response += "\r\n" + reply.body;
    SendAll(fd, response);
    close(fd);
}

}  // namespace pellmora::test
