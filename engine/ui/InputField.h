#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Image;
class Text;

/// What a text field accepts.
enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

/// Keys a text field reacts to besides typed text.
enum class InputFieldKey { Backspace, Enter };

/// A one-line text entry: a tap focuses it (it becomes the selected object), typed text is added at
/// the end, Backspace removes the last character and Enter ends the edit, as does focusing anything
/// else. It shows its text in its text label, its placeholder while the text is empty, and a
/// blinking caret after the text while focused.
///
/// Typed text reaches the focused field through ReceiveText: the field hands the input system a
/// text sink while it is focused. Keys are read from the keyboard state each frame.
class InputField final : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    const char* TypeName() const override { return "InputField"; }

    /// Hears every change of the text; `onEndEdit` hears the text when the edit ends.
    ValueEvent<std::string> onValueChanged;
    ValueEvent<std::string> onEndEdit;

    /// The focused field of the current engine, if any.
    static InputField* Focused();

    const std::string& GetText() const { return text; }
    void SetText(const std::string& value);
    Text* TextComponent() const { return textComponent.Get(); }
    void SetTextComponent(Text* value);
    Graphic* Placeholder() const { return placeholder.Get(); }
    void SetPlaceholder(Graphic* value);
    /// Characters (not bytes) at most; 0 for no limit.
    int CharacterLimit() const { return characterLimit; }
    void SetCharacterLimit(int value) { characterLimit = value < 0 ? 0 : value; }
    InputContentType ContentType() const { return contentType; }
    void SetContentType(InputContentType value) { contentType = value; }
    Color CaretColor() const { return caretColor; }
    void SetCaretColor(Color value) { caretColor = value; }
    /// Blinks per second; 0 keeps the caret on.
    float CaretBlinkRate() const { return caretBlinkRate; }
    void SetCaretBlinkRate(float value) { caretBlinkRate = value < 0.0f ? 0.0f : value; }

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    /// Typed text (UTF-8) for the focused field; characters the content type refuses and those
    /// past the limit are dropped.
    void ReceiveText(const std::string& typed);
    void ReceiveKey(InputFieldKey key);

    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void Update() override;
    void LateUpdate() override;

private:
    bool Accepts(const std::string& character, const std::string& before) const;
    void ShowText();
    void PlaceCaret();

    std::string text;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    Ref<Image> caret;
    int characterLimit = 0;
    InputContentType contentType = InputContentType::Standard;
    Color caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    float caretBlinkRate = 0.85f;
    float caretWidth = 2.0f;
    bool focused = false;
    double focusedAt = 0.0;
};

} // namespace engine
