// Gives the test support library one translation unit of its own.
namespace pellmora::test {
int SupportAnchor = 0;
}
