#pragma once
#include <memory>

#include "platform/math/Bounds.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavSettings.h"

namespace platform {

// Builds the Detour data of one tile of the navigation mesh with Recast. Tile (x, y) covers
// world x from x·w to (x+1)·w and z from y·w to (y+1)·w, w being the tile width; the grid is
// fixed to the world origin so that a tile can be rebuilt alone and still meet its neighbours.
class NavTileBuilder {
public:
    // Polygon flag of walkable ground: the only flag the query filter asks for.
    static constexpr unsigned short kWalkable = 1;

    struct FreeData {
        void operator()(unsigned char* data) const;
    };
    struct TileData {
        std::unique_ptr<unsigned char, FreeData> data;
        int size = 0;
        explicit operator bool() const { return data != nullptr; }
    };

    explicit NavTileBuilder(const NavSettings& settings) : _settings(settings) {}

    float TileWidth() const { return static_cast<float>(_settings.tileSize) * _settings.cellSize; }
    // Space around a tile whose geometry still shapes it: the agent's radius plus three cells.
    float BorderWidth() const { return static_cast<float>(BorderCells()) * _settings.cellSize; }
    Bounds TileBounds(int x, int y) const;

    // The tile's data, or empty when no walkable ground falls inside it.
    TileData Build(const NavGeometry& geometry, int x, int y) const;

private:
    int RadiusCells() const;
    int BorderCells() const { return RadiusCells() + 3; }

    NavSettings _settings;
};

}  // namespace platform
