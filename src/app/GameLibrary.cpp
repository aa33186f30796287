// Gives the game library one translation unit before the game has sources of its own.
namespace pellmora {
int GameLibraryAnchor = 0;
}
