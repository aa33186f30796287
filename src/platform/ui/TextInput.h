#pragma once
#include <string>

#include "platform/content/FieldsFwd.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/events/Event.h"
#include "platform/ui/Label.h"
#include "platform/ui/PointerHandler.h"

namespace platform {

// A one-line text field. A press on it takes the keyboard focus (UiInput); typed text is added
// at the end, line breaks left out and cut at characterLimit (counted in characters, not
// bytes; 0 for no limit), and a backspace takes off the last character, however many bytes it
// has. Every change raises onValueChanged with the new text. Submitting (Return) raises
// onSubmit and ends the edit; cancelling (Escape) puts back the text the edit started with and
// ends it without onSubmit. Losing the focus in any way (those two, a press elsewhere, being
// disabled) raises onEndEdit. The text is mirrored into textComponent when there is one.
class TextInput : public Component, public PointerHandler {
public:
    int characterLimit = 0;
    bool interactable = true;
    Ref<Label> textComponent;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;
    Event<const std::string&> onEndEdit;

    static void Describe(Fields<TextInput>& f);

    const std::string& Text() const { return _text; }
    // Applies the same rules as typing; raises onValueChanged when the text changes.
    void SetText(std::string text);

    bool IsFocused() const;
    void ActivateInput();
    void DeactivateInput();

    void OnCreate() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEvent& e) override;

private:
    friend class UiInput;
    void Insert(const std::string& typed);
    void DeleteBack();
    void BeginEdit() { _textBeforeEdit = _text; }
    void Submit() { onSubmit.Invoke(_text); }
    void Cancel() { SetText(_textBeforeEdit); }
    void EndEdit();
    void ShowText();

    std::string _text;
    std::string _textBeforeEdit;
};

}  // namespace platform
