/*
 * Turns the floor and obstacle boxes near one tile into the serialized data of a Detour tile.
 * Build runs Recast's stages in a fixed order: boxes become triangles, triangles become voxels,
 * obstacles and the agent's radius are taken off the walkable area, and what remains becomes
 * regions, contours, polygons and height detail. Each stage reads the result of an earlier one,
 * and a stage that fails or leaves nothing ends the build with an empty result. The builder keeps
 * only its settings, so one tile's build leaves nothing behind for the next.
 */
#include "platform/nav/NavTileBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/log/Log.h"

namespace platform {

namespace {

// Recast reports its failures through the context; they go to the log.
class BuildContext : public rcContext {
public:
    // Timers are switched off because nothing here reads them; logging stays on for doLog.
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    // Warnings and progress messages are dropped; only errors pass through.
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Log::Error(std::string("Navigation mesh build: ") + msg);
    }
};

// Recast allocates these objects itself, so each must go back through its matching free function;
// the deleters let Build return early from any stage without leaking.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The faces of a box by corner index, each as a loop around the face.
constexpr int kFaces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};

// The box as twelve triangles wound so that their normals point out of the box: Recast judges
// a triangle walkable by its normal, so only upward faces of a floor become ground.
void AppendBox(const NavGeometry::Box& box, std::vector<float>& verts, std::vector<int>& tris) {
    // Indices count vertices, not floats: the second box starts after 24 floats, so its base is 8.
    const int base = static_cast<int>(verts.size() / 3);
    glm::vec3 middle(0.0f);
    for (const glm::vec3& c : box.corners) {
        verts.insert(verts.end(), {c.x, c.y, c.z});
        middle += c / 8.0f;
    }
    for (const auto& face : kFaces) {
        glm::vec3 faceMiddle(0.0f);
        for (int i : face) faceMiddle += box.corners[i] / 4.0f;
        // The order of a face's corners does not tell which way it points, so the normal is
        // compared with the direction from the box's middle to the face's middle.
        const glm::vec3 normal =
            glm::cross(box.corners[face[1]] - box.corners[face[0]], box.corners[face[2]] - box.corners[face[0]]);
        const bool outward = glm::dot(normal, faceMiddle - middle) >= 0.0f;
        // Two triangles fan out from the face's first corner: corners 0, 1, 2 and then 0, 2, 3.
        // Swapping the last two indices reverses the winding.
        for (int t = 0; t < 2; ++t) {
            int a = face[0], b = face[1 + t], c = face[2 + t];
            if (!outward) std::swap(b, c);
            tris.insert(tris.end(), {base + a, base + b, base + c});
        }
    }
}

// The outline of the box seen from above: the convex hull of its corners on the ground plane.
std::vector<float> Footprint(const NavGeometry::Box& box) {
    // Builds the lower and then the upper chain of the hull over the sorted points. Corners that
    // coincide from above make a zero turn and are popped, so an upright box's eight corners come
    // out as four points, twelve floats.
    std::vector<glm::vec2> points;
    for (const glm::vec3& c : box.corners) points.emplace_back(c.x, c.z);
    std::sort(points.begin(), points.end(),
              [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive for a left turn from o over a to b, zero when the three lie on one line.
    auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<glm::vec2> hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The bound keeps the upper chain from popping points that belong to the finished lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i - 1]) <= 0.0f) --k;
        hull[k++] = points[i - 1];
    }
    // The upper chain ends on the point the lower one began with, so the repeated last point is
    // dropped.
    hull.resize(k > 1 ? k - 1 : k);
    std::vector<float> out;
    for (glm::vec2 p : hull) out.insert(out.end(), {p.x, box.bounds.Min().y, p.y});
    return out;
}

// Height is ignored, and boxes that merely touch the edge count as overlapping.
bool OverlapsXZ(const Bounds& a, const glm::vec3& lo, const glm::vec3& hi) {
    return a.Min().x <= hi.x && a.Max().x >= lo.x && a.Min().z <= hi.z && a.Max().z >= lo.z;
}

}  // namespace

// The block comes from Detour's own allocator, so it must go back through dtFree rather than
// delete.
void NavTileBuilder::FreeData::operator()(unsigned char* data) const { dtFree(data); }

// Rounded up so the clearance is never less than the radius: 0.35 with cells of 0.1 gives 4 cells.
int NavTileBuilder::RadiusCells() const {
    return static_cast<int>(std::ceil(_settings.agentRadius / _settings.cellSize));
}

// Given as centre and half size. With a width of 6.4, tile -1 has its centre at -3.2 and spans
// -6.4 to 0.
Bounds NavTileBuilder::TileBounds(int x, int y) const {
    const float w = TileWidth();
    // Tiles reach every height: columns of the world.
    constexpr float kTall = 1e6f;
    return {{(x + 0.5f) * w, 0.0f, (y + 0.5f) * w}, {0.5f * w, kTall, 0.5f * w}};
}

// An empty result can mean that there is no ground or that a step failed; the return value does
// not tell them apart.
NavTileBuilder::TileData NavTileBuilder::Build(const NavGeometry& geometry, int x, int y) const {
    const NavSettings& s = _settings;
    const int border = BorderCells();
    const Bounds tile = TileBounds(x, y);
    // Geometry is gathered beyond the tile's edge so that erosion and regions near the edge see
    // what the neighbouring tile sees.
    glm::vec3 lo = tile.Min() - glm::vec3(BorderWidth(), 0.0f, BorderWidth());
    glm::vec3 hi = tile.Max() + glm::vec3(BorderWidth(), 0.0f, BorderWidth());

    std::vector<float> verts;
    std::vector<int> tris;
    float minY = 0.0f, maxY = 0.0f;
    for (const NavGeometry::Box& box : geometry.Floors()) {
        if (!OverlapsXZ(box.bounds, lo, hi)) continue;
        // The first box sets the range instead of widening the initial zeros; this works only
        // while AppendBox runs after the test for empty verts.
        minY = verts.empty() ? box.bounds.Min().y : std::min(minY, box.bounds.Min().y);
        maxY = verts.empty() ? box.bounds.Max().y : std::max(maxY, box.bounds.Max().y);
        AppendBox(box, verts, tris);
    }
    if (verts.empty()) return {};
    // Heights snapped to whole cells, so every tile quantises the same floor to the same level.
    lo.y = std::floor(minY / s.cellHeight) * s.cellHeight - s.cellHeight;
    // A top at 0.12 with cells of 0.05 rounds up to 0.15, and the spare cell makes it 0.20.
    hi.y = std::ceil(maxY / s.cellHeight) * s.cellHeight + s.cellHeight;

    // Height rounds up and climb rounds down, so rounding never grants the agent more than it can
    // do: 1.82 over 0.05 gives 37 cells, a climb of 0.42 gives 8.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    const int side = s.tileSize + 2 * border;
    const int nverts = static_cast<int>(verts.size() / 3);
    const int ntris = static_cast<int>(tris.size() / 3);

    BuildContext ctx;
    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, side, side, &lo.x, &hi.x, s.cellSize, s.cellHeight)) return {};
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, s.agentMaxSlope, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *solid, walkableClimb))
        return {};
    // This filter can make spans walkable again, so it runs before the two that take walkable
    // spans away.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) return {};
    solid.reset();

    // Obstacles are cut out before the erosion, so the agent keeps its radius away from them
    // as it does from the edge of the floor. Ground is cut wherever a standing agent would
    // reach into the box: from an agent's height below it up to its top.
    for (const NavGeometry::Box& box : geometry.Obstacles()) {
        if (!OverlapsXZ(box.bounds, lo, hi)) continue;
        const std::vector<float> outline = Footprint(box);
        // Fewer than three points, nine floats, enclose no area.
        if (outline.size() < 9) continue;
        // With an agent of 1.8, a box from 1.0 to 2.0 clears ground from -0.8 to 2.0.
        rcMarkConvexPolyArea(&ctx, outline.data(), static_cast<int>(outline.size() / 3),
                             box.bounds.Min().y - s.agentHeight, box.bounds.Max().y, RC_NULL_AREA, *chf);
    }
    if (RadiusCells() > 0 && !rcErodeWalkableArea(&ctx, RadiusCells(), *chf)) return {};
    if (!rcBuildDistanceField(&ctx, *chf)) return {};
    // Recast expects areas in cells, so the side lengths are squared: 8 becomes 64 and 20 becomes
    // 400. Cells in the border get no walkable region, which keeps polygons inside the tile.
    if (!rcBuildRegions(&ctx, *chf, border, s.regionMinSize * s.regionMinSize, s.regionMergeSize * s.regionMergeSize))
        return {};

    std::unique_ptr<rcContourSet, FreeContours> contours(rcAllocContourSet());
    // Recast counts contour edges in cells: a length of 12 with cells of 0.1 gives 120.
    const int maxEdge = static_cast<int>(s.edgeMaxLength / s.cellSize);
    if (!contours || !rcBuildContours(&ctx, *chf, s.edgeMaxError, maxEdge, *contours)) return {};
    if (contours->nconts == 0) return {};

    std::unique_ptr<rcPolyMesh, FreePolyMesh> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, DT_VERTS_PER_POLYGON, *mesh)) return {};
    if (mesh->npolys == 0) return {};
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, s.detailSampleDistance * s.cellSize,
                                          s.detailSampleMaxError * s.cellHeight, *detail))
        return {};
    // Recast leaves the flags at zero, and a polygon without kWalkable would be passed over by the
    // query filter.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkable : 0;

    dtNavMeshCreateParams params;
    // Zeroed so that the optional inputs not set below, such as off-mesh connections, count as
    // absent.
    std::memset(&params, 0, sizeof(params));
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are world lengths, unlike the cell counts used by the voxel stages.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    params.tileX = x;
    params.tileY = y;
    params.tileLayer = 0;
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = s.cellSize;
    params.ch = s.cellHeight;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        Log::Error("Navigation mesh build: tile " + std::to_string(x) + "," + std::to_string(y) + " could not be made");
        return {};
    }
    // Detour has copied the mesh into its own block, so the Recast objects may be freed on return
    // while the block's ownership passes to the caller.
    TileData out;
    out.data.reset(data);
    out.size = size;
    return out;
}

}  // namespace platform
