#pragma once
#include <glm/vec3.hpp>

namespace platform {

// How the navigation mesh is built and searched. Lengths are world units (metres for a human-
// sized character). What shapes the mesh and sizes its buffers takes effect at the next full
// scan; the work per frame and the search extents at once.
struct NavSettings {
    // The walking figure.
    float agentRadius = 0.3f;
    float agentHeight = 1.8f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees

    // Voxels and tiles. A tile is tileSize × tileSize cells (6.4 m with the defaults).
    float cellSize = 0.1f;
    float cellHeight = 0.05f;
    int tileSize = 64;

    // Polygon shaping; sizes in cells.
    int regionMinSize = 8;     // smaller islands are dropped
    int regionMergeSize = 20;  // smaller regions are merged into a neighbour
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;  // in cells
    float detailSampleMaxError = 1.0f;  // in cell heights

    // Capacity of the mesh: tiles present at once and polygons in one tile.
    int maxTiles = 1024;
    int maxPolysPerTile = 2048;

    // Work per frame: tiles of an asynchronous scan, and search steps of the path queue.
    int tilesPerFrame = 4;
    int maxIterationsPerFrame = 2000;
    int maxSearchNodes = 4096;
    int maxPathPolys = 1024;
    int maxWaypoints = 256;

    // How far around a requested start or end point walkable ground is looked for.
    glm::vec3 searchExtents{2.0f, 2.0f, 2.0f};
};

}  // namespace platform
