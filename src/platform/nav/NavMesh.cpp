#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <glm/glm.hpp>
#include <set>

#include "platform/log/Log.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavTileBuilder.h"

namespace platform {

namespace {
const char* const kNoMesh = "There is no navigation mesh yet";
const char* const kNoGroundAtStart = "There is no walkable ground near the start point";
const char* const kNoGroundAtEnd = "There is no walkable ground near the target point";
const char* const kUnreachable = "The target cannot be reached from the start point";
const char* const kSearchFailed = "The path search failed";
const char* const kTooManyCorners = "The path has more corners than a path may hold";

// The nodes of our own query: it only looks up polygons and pulls straight paths.
constexpr int kLookupNodes = 64;
// Searches Detour's path queue runs at once; more wait in our queue in front of it.
constexpr std::size_t kPathQueueSlots = 8;
// Answers kept at most. Characters also walk from and to random points of an area, which never
// come again: when the store is full those answers go first, then all.
constexpr std::size_t kMaxKeptAnswers = 512;

bool Finished(dtStatus status) { return dtStatusSucceed(status) || dtStatusFailed(status); }
}  // namespace

void NavMesh::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

NavMesh::NavMesh(Engine& engine) : _engine(engine), _filter(std::make_unique<dtQueryFilter>()) {
    _filter->setIncludeFlags(NavTileBuilder::kWalkable);
    _filter->setExcludeFlags(0);
}

NavMesh::~NavMesh() = default;

NavMesh& NavMesh::Of(Engine& engine) {
    if (auto* nav = engine.Module<NavMesh>()) return *nav;
    return engine.AddModule(std::make_unique<NavMesh>(engine));
}

NavMesh& NavMesh::Current() { return Of(Engine::Current()); }

NavMesh::MeshPtr NavMesh::NewMesh(const NavSettings& s) const {
    dtNavMeshParams params{};
    params.tileWidth = params.tileHeight = NavTileBuilder(s).TileWidth();
    params.maxTiles = s.maxTiles;
    params.maxPolys = s.maxPolysPerTile;
    MeshPtr mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(&params))) {
        Log::Error("Navigation mesh: " + std::to_string(s.maxTiles) + " tiles of " + std::to_string(s.maxPolysPerTile) +
                   " polygons do not fit in a polygon reference");
        return nullptr;
    }
    return mesh;
}

// The tile count is worked out from each floor's bounds before any tile is listed: a floor a
// million metres wide would otherwise list billions of tiles before the mesh's limit applies.
std::vector<NavMesh::TileCoord> NavMesh::TilesOfFloors(const NavGeometry& geometry, const NavSettings& s) const {
    const double w = NavTileBuilder(s).TileWidth();
    std::set<TileCoord> tiles;
    for (const NavGeometry::Box& floor : geometry.Floors()) {
        const glm::vec3 lo = floor.bounds.Min(), hi = floor.bounds.Max();
        const double x0 = std::floor(lo.x / w), x1 = std::floor(hi.x / w);
        const double y0 = std::floor(lo.z / w), y1 = std::floor(hi.z / w);
        const double count = (x1 - x0 + 1.0) * (y1 - y0 + 1.0);
        const double limit = static_cast<double>(s.maxTiles);
        if (!(count <= limit) || !(std::abs(x0) < limit * 4096.0 && std::abs(x1) < limit * 4096.0 &&
                                   std::abs(y0) < limit * 4096.0 && std::abs(y1) < limit * 4096.0)) {
            Log::Error("Navigation mesh: a floor spans more tiles than the mesh holds (at most " +
                       std::to_string(s.maxTiles) + "); it is left out");
            continue;
        }
        for (int x = static_cast<int>(x0); x <= static_cast<int>(x1); ++x)
            for (int y = static_cast<int>(y0); y <= static_cast<int>(y1); ++y) tiles.insert({x, y});
    }
    return {tiles.begin(), tiles.end()};
}

std::vector<NavMesh::TileCoord> NavMesh::TilesTouching(const Bounds& bounds, const NavSettings& s) const {
    const NavTileBuilder builder(s);
    const float w = builder.TileWidth(), border = builder.BorderWidth();
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    // Tile t spans [t·w − border, (t+1)·w + border] once widened.
    auto first = [&](float m) { return static_cast<int>(std::ceil((m - border) / w - 1.0f)); };
    auto last = [&](float m) { return static_cast<int>(std::floor((m + border) / w)); };
    std::vector<TileCoord> tiles;
    for (int x = first(lo.x); x <= last(hi.x); ++x)
        for (int y = first(lo.z); y <= last(hi.z); ++y) tiles.push_back({x, y});
    return tiles;
}

void NavMesh::BuildTile(dtNavMesh& mesh, const NavSettings& s, const NavGeometry& geometry, TileCoord tile) {
    NavTileBuilder::TileData data = NavTileBuilder(s).Build(geometry, tile.first, tile.second);
    if (dtTileRef old = mesh.getTileRefAt(tile.first, tile.second, 0)) mesh.removeTile(old, nullptr, nullptr);
    if (!data) return;
    if (dtStatusFailed(mesh.addTile(data.data.get(), data.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        if (!_warnedFull)
            Log::Error("Navigation mesh: no room for more tiles (at most " + std::to_string(s.maxTiles) +
                       "); some ground is left out");
        _warnedFull = true;
        return;
    }
    data.data.release();  // NOLINT(bugprone-unused-return-value): the mesh frees it with the tile
}

void NavMesh::Scan() {
    const NavSettings s = settings;
    const NavGeometry geometry = NavGeometry::Collect(_engine);
    MeshPtr mesh = NewMesh(s);
    if (!mesh) return;
    _warnedFull = false;
    for (const TileCoord& tile : TilesOfFloors(geometry, s)) BuildTile(*mesh, s, geometry, tile);
    // A running scan has nothing left to add: this mesh already reads the world as it is.
    if (_scan) {
        _scan->handle->progress = 1.0f;
        _scan->handle->isDone = true;
        _scan.reset();
    }
    Install(std::move(mesh), s);
}

std::shared_ptr<const NavScanProgress> NavMesh::ScanAsync() {
    if (_scan) return _scan->handle;
    auto job = std::make_unique<ScanJob>();
    job->handle = std::make_shared<NavScanProgress>();
    job->settings = settings;
    job->mesh = NewMesh(job->settings);
    if (!job->mesh) {
        job->handle->progress = 1.0f;
        job->handle->isDone = true;
        return job->handle;
    }
    job->tiles = TilesOfFloors(NavGeometry::Collect(_engine), job->settings);
    _warnedFull = false;
    _scan = std::move(job);
    return _scan->handle;
}

void NavMesh::StepScan() {
    if (!_scan) return;
    ScanJob& job = *_scan;
    // The world as it is in this frame: colliders may change while the scan runs.
    const NavGeometry geometry = NavGeometry::Collect(_engine);
    for (int i = 0; i < std::max(1, settings.tilesPerFrame) && job.built < job.tiles.size(); ++i)
        BuildTile(*job.mesh, job.settings, geometry, job.tiles[job.built++]);
    if (job.built < job.tiles.size()) {
        // Tiles added by bounds updates lengthen the scan, but the progress shown never falls.
        const float share = static_cast<float>(job.built) / static_cast<float>(job.tiles.size());
        job.handle->progress = std::max(job.handle->progress, share);
        return;
    }
    std::unique_ptr<ScanJob> done = std::move(_scan);
    Install(std::move(done->mesh), done->settings);
    done->handle->progress = 1.0f;
    done->handle->isDone = true;
}

void NavMesh::Install(MeshPtr mesh, const NavSettings& s) {
    ForgetPaths();
    _mesh = std::move(mesh);
    _meshSettings = s;
    _query = std::make_unique<dtNavMeshQuery>();
    _query->init(_mesh.get(), kLookupNodes);
    RestartSearches();
}

// Searches in the path queue hold polygons of the mesh as it was; after any change they start
// again, ahead of everything that waits.
void NavMesh::RestartSearches() {
    for (auto it = _searching.rbegin(); it != _searching.rend(); ++it)
        if (_live.contains(it->id)) _waiting.push_front(std::move(*it));
    _searching.clear();
    _pathQueue = std::make_unique<dtPathQueue>();
    _pathQueue->init(_meshSettings.maxPathPolys, _meshSettings.maxSearchNodes, _mesh.get());
}

void NavMesh::UpdateBounds(const Bounds& bounds) {
    if (_scan) {
        // Tiles the running scan already built may be out of date now.
        auto& tiles = _scan->tiles;
        for (const TileCoord& tile : TilesTouching(bounds, _scan->settings))
            if (std::find(tiles.begin() + static_cast<std::ptrdiff_t>(_scan->built), tiles.end(), tile) == tiles.end())
                tiles.push_back(tile);
    }
    if (!_mesh) return;
    ForgetPaths();
    const NavGeometry geometry = NavGeometry::Collect(_engine);
    for (const TileCoord& tile : TilesTouching(bounds, _meshSettings)) BuildTile(*_mesh, _meshSettings, geometry, tile);
    RestartSearches();
}

int NavMesh::TileCount() const {
    if (!_mesh) return 0;
    const dtNavMesh& mesh = *_mesh;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (mesh.getTile(i)->header) ++count;
    return count;
}

NavMesh::RequestId NavMesh::Request(glm::vec3 from, glm::vec3 to, Callback onComplete, std::weak_ptr<const int> owner) {
    PendingPath request;
    request.id = _nextId++;
    request.from = from;
    request.to = to;
    request.onComplete = std::move(onComplete);
    request.hasOwner = !owner.expired();
    request.owner = std::move(owner);
    request.frame = _engine.Time().frameCount;
    _live.insert(request.id);
    _waiting.push_back(std::move(request));
    return _nextId - 1;
}

void NavMesh::Cancel(RequestId id) {
    if (!_live.erase(id)) return;
    // A search already in the path queue runs on; its answer is dropped when it comes.
    std::erase_if(_waiting, [id](const PendingPath& p) { return p.id == id; });
}

void NavMesh::BeforeFrame(Engine& engine) {
    StepScan();
    ServeRequests(engine.Time().frameCount);
}

NavMesh::Answer NavMesh::Failure(PendingPath request, std::string text) {
    Answer answer{std::move(request), {}};
    answer.result.error = true;
    answer.result.errorText = std::move(text);
    return answer;
}

std::size_t NavMesh::PathKeyHash::operator()(const PathKey& k) const {
    std::size_t h = 0;
    for (std::uint32_t v : {k.startRef, k.endRef, k.start[0], k.start[1], k.start[2], k.end[0], k.end[1], k.end[2]})
        h = (h ^ v) * 0x100000001b3ULL;
    return h;
}

NavMesh::PathKey NavMesh::KeyOf(const PendingPath& request) {
    auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
    return {request.startRef,
            request.endRef,
            {bits(request.start.x), bits(request.start.y), bits(request.start.z)},
            {bits(request.end.x), bits(request.end.y), bits(request.end.z)}};
}

void NavMesh::Remember(const PendingPath& request, const PathResult& result) {
    if (_answered.size() >= kMaxKeptAnswers) {
        std::erase_if(_answered, [](const auto& kept) { return !kept.second.reused; });
        if (_answered.size() >= kMaxKeptAnswers / 2) _answered.clear();
    }
    _answered.insert_or_assign(KeyOf(request), KeptAnswer{result, false});
}

void NavMesh::ForgetPaths() { _answered.clear(); }

bool NavMesh::FindGround(glm::vec3 point, dtPolyRef& ref, glm::vec3& onGround) const {
    const glm::vec3 extents = settings.searchExtents;
    ref = 0;
    // Detour reports success with a null polygon when nothing lies within the extents, and
    // picks polygons by their bounding boxes, so a large one can offer a point far outside.
    if (dtStatusFailed(_query->findNearestPoly(&point.x, &extents.x, _filter.get(), &ref, &onGround.x)) || ref == 0)
        return false;
    return glm::all(glm::lessThanEqual(glm::abs(onGround - point), extents));
}

// Looks up the polygons under both ends and hands the search to the path queue. False when
// the path queue has no free slot: the request waits for the next frame.
bool NavMesh::StartSearch(PendingPath& request, std::vector<Answer>& answers) {
    dtPolyRef startRef = 0, endRef = 0;
    if (!FindGround(request.from, startRef, request.start)) {
        answers.push_back(Failure(std::move(request), kNoGroundAtStart));
        return true;
    }
    if (!FindGround(request.to, endRef, request.end)) {
        answers.push_back(Failure(std::move(request), kNoGroundAtEnd));
        return true;
    }
    request.startRef = startRef;
    request.endRef = endRef;
    if (auto kept = _answered.find(KeyOf(request)); kept != _answered.end()) {
        kept->second.reused = true;
        PathResult result = kept->second.result;
        answers.push_back({std::move(request), std::move(result)});
        return true;
    }
    request.queueRef = _pathQueue->request(startRef, endRef, &request.start.x, &request.end.x, _filter.get());
    if (request.queueRef == DT_PATHQ_INVALID) return false;
    _searching.push_back(std::move(request));
    return true;
}

PathResult NavMesh::Finish(const PendingPath& request, dtStatus status) {
    PathResult result;
    result.error = true;
    std::vector<dtPolyRef>& polys = _polys;
    polys.resize(static_cast<std::size_t>(std::max(1, _meshSettings.maxPathPolys)));
    int count = 0;
    const dtStatus got =
        _pathQueue->getPathResult(request.queueRef, polys.data(), &count, static_cast<int>(polys.size()));
    if (dtStatusFailed(status) || dtStatusFailed(got) || count == 0) {
        result.errorText = kSearchFailed;
        return result;
    }
    // A partial path ends at the polygon nearest the target: the target itself is out of reach.
    if ((status & DT_PARTIAL_RESULT) || polys[count - 1] != request.endRef) {
        result.errorText = kUnreachable;
        return result;
    }
    const int maxCorners = std::max(2, settings.maxWaypoints);
    std::vector<float>& corners = _corners;
    corners.resize(3 * static_cast<std::size_t>(maxCorners));
    int cornerCount = 0;
    const dtStatus pulled = _query->findStraightPath(&request.start.x, &request.end.x, polys.data(), count,
                                                     corners.data(), nullptr, nullptr, &cornerCount, maxCorners);
    if (dtStatusFailed(pulled) || cornerCount == 0) {
        result.errorText = kSearchFailed;
        return result;
    }
    if (pulled & DT_BUFFER_TOO_SMALL) {
        result.errorText = kTooManyCorners;
        return result;
    }
    result.error = false;
    for (int i = 0; i < cornerCount; ++i)
        result.waypoints.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
    return result;
}

void NavMesh::ServeRequests(std::int64_t frame) {
    if (settings.searchExtents != _answeredExtents || settings.maxWaypoints != _answeredMaxWaypoints) {
        ForgetPaths();
        _answeredExtents = settings.searchExtents;
        _answeredMaxWaypoints = settings.maxWaypoints;
    }
    std::vector<Answer> answers;
    while (!_waiting.empty() && _waiting.front().frame < frame) {
        if (!_mesh) {
            answers.push_back(Failure(std::move(_waiting.front()), kNoMesh));
            _waiting.pop_front();
            continue;
        }
        if (_searching.size() >= kPathQueueSlots) break;
        PendingPath request = std::move(_waiting.front());
        _waiting.pop_front();
        if (!StartSearch(request, answers)) {
            _waiting.push_front(std::move(request));
            break;
        }
    }

    if (!_searching.empty()) {
        _pathQueue->update(std::max(1, settings.maxIterationsPerFrame));
        // Every finished search is collected at once: the path queue drops results left
        // unread for two updates.
        for (auto it = _searching.begin(); it != _searching.end();) {
            const dtStatus status = _pathQueue->getRequestStatus(it->queueRef);
            if (!Finished(status)) {
                ++it;
                continue;
            }
            if (!_live.contains(it->id)) {
                // Cancelled while searching: reading the result frees its slot.
                dtPolyRef unused = 0;
                int count = 0;
                _pathQueue->getPathResult(it->queueRef, &unused, &count, 1);
                it = _searching.erase(it);
                continue;
            }
            PathResult result = Finish(*it, status);
            Remember(*it, result);
            answers.push_back({std::move(*it), std::move(result)});
            it = _searching.erase(it);
        }
    }

    // Callbacks may request, cancel or change the mesh; they only ever touch the queues.
    for (Answer& answer : answers) {
        if (!_live.erase(answer.request.id)) continue;
        if (answer.request.hasOwner && answer.request.owner.expired()) continue;
        if (answer.request.onComplete) answer.request.onComplete(answer.result);
    }
}

}  // namespace platform
