#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace pellmora::test {

struct HttpReply {
    int status = 200;
    std::string body;
    // Held back this long before answering (cut short when the server stops).
    std::chrono::milliseconds delay{0};
    std::vector<std::pair<std::string, std::string>> headers;
    // Held back, after the request was read, until ReleaseHeld() (or the server stops): a
    // server that accepts and does not answer.
    bool held = false;
};

struct ServedRequest {
    std::string method;
    std::string target;  // as sent, query included
    std::string path;    // the target without its query
    std::string body;    // as many bytes as Content-Length names (none without it)
};

// A tiny HTTP/1.1 server for tests, on 127.0.0.1 at a port the system picks. Each connection
// carries one request and is served on a thread of its own, so a delayed reply holds up nothing
// else. Handlers run on those threads. Unknown paths get 404.
class LocalHttpServer {
public:
    using Handler = std::function<HttpReply(const ServedRequest&)>;
    enum class Failure { None, Status500, CloseWithoutAnswer };

    // Listening once constructed; throws std::runtime_error when it cannot.
    LocalHttpServer();
    // Stops accepting, cuts delays short and joins every thread.
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, Handler handler);
    void Route(const std::string& path, const HttpReply& reply);
    // Lets every held reply go, now and from now on.
    void ReleaseHeld();
    // Overrides every route until set back to None.
    void SetFailure(Failure failure);

    // Requests received for a path, counted as soon as their request line is read.
    int RequestCount(const std::string& path) const;
    int Port() const { return _port; }
    std::string BaseUrl() const;

private:
    void AcceptLoop();
    void Serve(int fd);
    bool ReadRequest(int fd, std::string& head);
    bool ReadBody(int fd, std::string& head, ServedRequest& request);
    bool WaitOrStop(std::chrono::milliseconds delay);

    int _listenFd = -1;
    int _wakeRead = -1;
    int _wakeWrite = -1;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _stopped;
    bool _stopping = false;
    bool _released = false;
    std::map<std::string, Handler> _routes;
    std::map<std::string, int> _counts;
    Failure _failure = Failure::None;

    std::thread _acceptThread;
    std::vector<std::thread> _workers;  // touched only by the accept thread until it is joined
};

}  // namespace pellmora::test
