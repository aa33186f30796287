/*
 * Holds the text of a one-line field and tells listeners and the label when it changes. Typing,
 * deleting and cancelling all go through SetText, so its rules hold for each of them. Focus
 * belongs to UiInput: this class asks for it or gives it up, and UiInput calls back BeginEdit and
 * EndEdit.
 */
#include "platform/ui/TextInput.h"

#include "platform/content/ContentRegistry.h"
#include "platform/core/Node.h"
#include "platform/ui/ElementGroup.h"
#include "platform/ui/UiInput.h"

namespace platform {

static const bool kRegistered = ContentRegistry::RegisterComponent<TextInput>("TextInput");

void TextInput::Describe(Fields<TextInput>& f) {
    f.Field("text", &TextInput::_text);
    f.Field("characterLimit", &TextInput::characterLimit);
    f.Field("interactable", &TextInput::interactable);
    f.Field("textComponent", &TextInput::textComponent);
}

namespace {

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts UTF-8 text after `limit` characters.
std::string Limited(std::string text, int limit) {
    if (limit <= 0) return text;
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        // The first byte of the character after the limit is where the text is cut. With limit 2,
        // a two-byte character between two letters leaves three bytes.
        if (count++ == limit) {
            text.resize(i);
            break;
        }
    }
    return text;
}

}  // namespace

void TextInput::OnCreate() { ShowText(); }

void TextInput::SetText(std::string text) {
    // Line breaks go first so that they do not use up the limit.
    std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
    text = Limited(std::move(text), characterLimit);
    // Compared after the rules are applied, so typing into a full field raises no event.
    if (text == _text) return;
    _text = std::move(text);
    ShowText();
    onValueChanged.Invoke(_text);
}

void TextInput::Insert(const std::string& typed) { SetText(_text + typed); }

void TextInput::DeleteBack() {
    if (_text.empty()) return;
    // Steps back over continuation bytes to the first byte of the last character.
    std::size_t end = _text.size() - 1;
    while (end > 0 && IsContinuation(_text[end])) --end;
    SetText(_text.substr(0, end));
}

void TextInput::ShowText() {
    if (textComponent) textComponent->SetText(_text);
}

bool TextInput::IsFocused() const {
    // Looks the module up without creating it, so asking about the focus has no side effect.
    UiInput* ui = node().InWorld() ? engine().Module<UiInput>() : nullptr;
    return ui && ui->Focused() == this;
}

void TextInput::ActivateInput() {
    if (interactable && IsShownAndEnabled() && ElementGroup::InteractableOf(node())) UiInput::Of(engine()).Focus(this);
}

void TextInput::DeactivateInput() {
    // Only the focused input may clear the focus, or it would end another field's edit.
    if (IsFocused()) UiInput::Of(engine()).Focus(nullptr);
}

void TextInput::EndEdit() { onEndEdit.Invoke(_text); }

void TextInput::OnDisable() { DeactivateInput(); }

void TextInput::OnPointerDown(const PointerEvent& /*e*/) { ActivateInput(); }

}  // namespace platform
