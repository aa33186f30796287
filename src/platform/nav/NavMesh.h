#pragma once
#include <DetourNavMesh.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Bounds.h"
#include "platform/nav/NavSettings.h"

class dtNavMeshQuery;
class dtPathQueue;
class dtQueryFilter;

namespace platform {

class NavGeometry;

// What a path request answers: the corners of the straight path from the start to the end
// (both included, on the walkable ground nearest to the requested points), or an error.
struct PathResult {
    bool error = false;
    std::string errorText;
    std::vector<glm::vec3> waypoints;
};

// The state of an asynchronous scan, shared with whoever waits for it.
struct NavScanProgress {
    float progress = 0.0f;  // 0 up to 1
    bool isDone = false;
};

// The navigation mesh of one world: an engine module, installed on first use, that builds a
// tiled Detour mesh with Recast from the active box colliders whose navigation role is a
// walkable floor (walked on their upward faces) or an obstacle (cut out, with the agent's
// radius kept clear around it), and answers path requests. The trigger flag of a collider
// plays no part: its navigation role alone decides.
//
// Every frame, before the fixed steps, it builds up to `settings.tilesPerFrame` tiles of a
// running asynchronous scan, starts waiting path requests in Detour's path queue (eight at a
// time; the rest wait in a queue of ours), runs that queue for `settings.maxIterationsPerFrame`
// search steps and calls back the requests it finished. A request is therefore answered in a
// later frame than the one it was made in, never within the call. A request is answered with
// an error when there is no mesh yet, when no walkable ground lies within
// `settings.searchExtents` of either end, or when the target cannot be reached from the start.
//
// Characters walk between the same few places over and over, so every answer the present mesh
// gave is kept for the polygons and ground points it started from and given again, in a later
// frame as well, without a search. The kept answers go whenever the mesh changes (a scan, an asynchronous scan swapped
// in, a bounds update) or the search extents or the corner limit do.
class NavMesh final : public EngineModule {
public:
    using RequestId = std::uint64_t;
    using Callback = std::function<void(const PathResult&)>;

    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    // The module of the engine, installed when missing.
    static NavMesh& Of(Engine& engine);
    static NavMesh& Current();

    NavSettings settings;

    // Rebuilds the whole mesh from the colliders now, at once.
    void Scan();
    // Starts a full rebuild spread over the coming frames; the present mesh answers requests
    // until the new one is complete and takes its place. While a scan runs, this returns it.
    std::shared_ptr<const NavScanProgress> ScanAsync();
    bool IsScanning() const { return _scan != nullptr; }
    bool HasMesh() const { return _mesh != nullptr; }

    // Rebuilds, from the colliders as they are now, every tile whose area widened by the build
    // border overlaps the bounds: ground that appeared there is added, ground that went is cut.
    // A running scan builds those tiles again too. Without a mesh (before the first scan)
    // there is nothing to update.
    void UpdateBounds(const Bounds& bounds);

    // Queues a path search. The callback runs on the main thread in a later frame unless the
    // request is cancelled first, or the owner (when given) is gone by then.
    RequestId Request(glm::vec3 from, glm::vec3 to, Callback onComplete, std::weak_ptr<const int> owner = {});
    // Harmless for finished, cancelled and unknown requests.
    void Cancel(RequestId id);
    bool IsPending(RequestId id) const { return _live.contains(id); }

    // Tiles in the present mesh, for tests and tools.
    int TileCount() const;

    void BeforeFrame(Engine&) override;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    using MeshPtr = std::unique_ptr<dtNavMesh, MeshDeleter>;
    using TileCoord = std::pair<int, int>;

    struct PendingPath {
        RequestId id = 0;
        glm::vec3 from{0.0f}, to{0.0f};
        Callback onComplete;
        std::weak_ptr<const int> owner;
        bool hasOwner = false;
        std::int64_t frame = 0;
        // Once started in the path queue:
        unsigned int queueRef = 0;
        dtPolyRef startRef = 0, endRef = 0;
        glm::vec3 start{0.0f}, end{0.0f};
    };
    struct Answer {
        PendingPath request;
        PathResult result;
    };
    // The polygons under both ends and the exact bits of the points on them: what a search
    // starts from, so an answer kept for a key is what a new search would find.
    struct PathKey {
        dtPolyRef startRef, endRef;
        std::uint32_t start[3], end[3];
        bool operator==(const PathKey&) const = default;
    };
    struct PathKeyHash {
        std::size_t operator()(const PathKey& k) const;
    };
    struct ScanJob {
        std::shared_ptr<NavScanProgress> handle;
        MeshPtr mesh;
        NavSettings settings;
        std::vector<TileCoord> tiles;
        std::size_t built = 0;
    };

    MeshPtr NewMesh(const NavSettings& s) const;
    std::vector<TileCoord> TilesOfFloors(const NavGeometry& geometry, const NavSettings& s) const;
    std::vector<TileCoord> TilesTouching(const Bounds& bounds, const NavSettings& s) const;
    void BuildTile(dtNavMesh& mesh, const NavSettings& s, const NavGeometry& geometry, TileCoord tile);
    void StepScan();
    void Install(MeshPtr mesh, const NavSettings& s);
    void RestartSearches();
    void ServeRequests(std::int64_t frame);
    bool FindGround(glm::vec3 point, dtPolyRef& ref, glm::vec3& onGround) const;
    bool StartSearch(PendingPath& request, std::vector<Answer>& answers);
    PathResult Finish(const PendingPath& request, dtStatus status);
    static Answer Failure(PendingPath request, std::string text);
    static PathKey KeyOf(const PendingPath& request);
    void Remember(const PendingPath& request, const PathResult& result);
    void ForgetPaths();

    Engine& _engine;
    MeshPtr _mesh;
    NavSettings _meshSettings;  // what the present mesh was built with
    std::unique_ptr<dtNavMeshQuery> _query;
    std::unique_ptr<dtPathQueue> _pathQueue;
    std::unique_ptr<dtQueryFilter> _filter;
    std::unique_ptr<ScanJob> _scan;

    RequestId _nextId = 1;
    std::deque<PendingPath> _waiting;     // not yet in the path queue, oldest first
    std::vector<PendingPath> _searching;  // in the path queue
    std::unordered_set<RequestId> _live;  // neither answered nor cancelled
    bool _warnedFull = false;
    struct KeptAnswer {
        PathResult result;
        bool reused = false;
    };
    std::unordered_map<PathKey, KeptAnswer, PathKeyHash> _answered;
    // What the kept answers were found with, besides the mesh.
    glm::vec3 _answeredExtents{0.0f};
    int _answeredMaxWaypoints = 0;
    // Scratch for reading a finished search, kept so that answers do not allocate.
    std::vector<dtPolyRef> _polys;
    std::vector<float> _corners;
};

}  // namespace platform
