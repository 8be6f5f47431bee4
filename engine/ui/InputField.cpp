/*
 * Edits one line of text at its end while the field's object is the selected one. OnSelect takes
 * the focus and installs a text sink; typed text then passes through ReceiveText, the Accepts
 * filter and SetText, which refreshes the label and placeholder before telling listeners. Update
 * polls Backspace and Enter, and LateUpdate puts the caret after the text. OnDeselect removes the
 * sink and reports the final text.
 */
#include "engine/ui/InputField.h"

#include <SDL_scancode.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

namespace engine {
namespace {

// Takes a whole UTF-8 character, so digits of other scripts, which are several bytes long, do not
// count.
bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

} // namespace

// Selection alone is not enough: OnSelect refuses the focus when the field is inactive or not
// interactable, so the field's own flag is checked too.
InputField* InputField::Focused()
{
    EventSystem* events = EventSystem::Existing();
    GameObject* go = events ? events->Selected() : nullptr;
    InputField* field = go ? go->GetComponent<InputField>() : nullptr;
    return field && field->focused ? field : nullptr;
}

void InputField::SetText(const std::string& value)
{
    // An unchanged value raises no event, so a listener that writes the same text back does not
    // start a loop.
    if (value == text) return;
    text = value;
    ShowText();
    onValueChanged.Invoke(text);
}

void InputField::SetTextComponent(Text* value)
{
    textComponent = value;
    ShowText();
}

void InputField::SetPlaceholder(Graphic* value)
{
    placeholder = value;
    ShowText();
}

void InputField::ShowText()
{
    if (Text* label = textComponent.Get()) label->SetText(text);
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text.empty());
}

void InputField::ActivateInputField()
{
    if (EventSystem* events = EventSystem::Current()) events->SetSelected(GetGameObject());
}

void InputField::DeactivateInputField()
{
    EventSystem* events = EventSystem::Existing();
    // Clears the selection only when this object holds it. The focused flag is left to OnDeselect.
    if (events && events->Selected() == GetGameObject()) events->SetSelected(nullptr);
}

void InputField::OnSelect()
{
    if (focused || !IsActiveAndEnabled() || !IsInteractable()) return;
    focused = true;
    focusedAt = Time::UnscaledTime();
    // The sink captures no field and looks up the focused one at each delivery, so it keeps no
    // pointer to a field that may be gone.
    if (InputSystem* input = InputSystem::Current())
        input->SetTextSink([](const std::string& typed) {
            if (InputField* field = InputField::Focused()) field->ReceiveText(typed);
        });
    PlaceCaret();
}

void InputField::OnDeselect()
{
    if (!focused) return;
    // Cleared before onEndEdit is raised, so a listener sees the edit as over and a second call
    // returns above.
    focused = false;
    if (InputSystem* input = InputSystem::Current()) input->SetTextSink(nullptr);
    if (Image* c = caret.Get()) c->SetEnabled(false);
    onEndEdit.Invoke(text);
}

void InputField::OnDisable()
{
    Selectable::OnDisable();
    if (!focused) return;
    // Disabled components hear no deselect, so end the edit here.
    OnDeselect();
    DeactivateInputField();
}

// `before` is the text the character would follow. Typing "1-2" into an empty IntegerNumber field
// gives "12", since "-" is accepted only at the start.
bool InputField::Accepts(const std::string& c, const std::string& before) const
{
    if (c.size() == 1 && (static_cast<unsigned char>(c[0]) < 0x20 || c[0] == 0x7F)) return false;
    switch (contentType) {
    case InputContentType::Standard: return true;
    case InputContentType::IntegerNumber: return IsDigit(c) || (c == "-" && before.empty());
    case InputContentType::DecimalNumber:
        return IsDigit(c) || (c == "-" && before.empty()) || (c == "." && before.find('.') == std::string::npos);
    }
    return false;
}

void InputField::ReceiveText(const std::string& typed)
{
    if (!focused) return;
    std::string edited = text;
    std::size_t length = Utf8Characters(edited).size();
    for (const std::string& c : Utf8Characters(typed)) {
        // The limit ends the loop, while a refused character is only skipped. With a limit of 5
        // and 4 characters present, "xyz" adds just "x".
        if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) break;
        if (!Accepts(c, edited)) continue;
        edited += c;
        ++length;
    }
    focusedAt = Time::UnscaledTime(); // the caret stays on while typing
    SetText(edited);
}

void InputField::ReceiveKey(InputFieldKey key)
{
    if (!focused) return;
    switch (key) {
    case InputFieldKey::Backspace: {
        if (text.empty()) return;
        // Steps back over UTF-8 continuation bytes (binary 10xxxxxx) to the start of the last
        // character: in "aé" the cut moves from byte 2 to byte 1 and leaves "a".
        std::size_t cut = text.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        focusedAt = Time::UnscaledTime();
        SetText(text.substr(0, cut));
        break;
    }
    case InputFieldKey::Enter: DeactivateInputField(); break;
    }
}

void InputField::Update()
{
    Selectable::Update();
    if (!focused) return;
    if (Input::GetKeyDown(SDL_SCANCODE_BACKSPACE)) ReceiveKey(InputFieldKey::Backspace);
    if (Input::GetKeyDown(SDL_SCANCODE_RETURN) || Input::GetKeyDown(SDL_SCANCODE_KP_ENTER))
        ReceiveKey(InputFieldKey::Enter);
}

void InputField::LateUpdate() { PlaceCaret(); }

void InputField::PlaceCaret()
{
    Text* label = textComponent.Get();
    if (!focused || !label) {
        if (Image* c = caret.Get()) c->SetEnabled(false);
        return;
    }
    if (!caret) {
        RectTransform* rt = RectTransform::Create("Caret", label->GetRectTransform());
        rt->SetPivot({0.5f, 0.25f}); // a quarter of the line below the baseline
        auto* image = rt->GetGameObject()->AddComponent<Image>();
        // The caret takes no pointer hits, so it does not cover the field for taps.
        image->SetRaycastTarget(false);
        caret = image;
    }
    Image* c = caret.Get();
    c->SetColor(caretColor);
    // The label is laid out for this frame's text before the caret goes after it.
    if (Canvas* canvas = Canvas::RootOf(label->GetTransform())) label->PrepareMesh(canvas->ScaleFactor());
    RectTransform* rt = c->GetRectTransform();
    const float height =
        label->ShownLineHeight() > 0.0f ? label->ShownLineHeight() : static_cast<float>(label->FontSize());
    // SetSizeDelta recomputes the rectangle and gives it a new stamp even for an equal value, so
    // it is called only on a real change.
    if (rt->SizeDelta() != Vector2{caretWidth, height}) rt->SetSizeDelta({caretWidth, height});
    // The caret's default anchors meet at the label's centre, so the end of the text is measured
    // from there: with the centre at x 100 and the text ending at 130, the caret goes to 30.
    rt->SetAnchoredPosition(label->EndOfText() - label->GetRectTransform()->Rect().Center());
    bool visible = true;
    if (caretBlinkRate > 0.0f) {
        const double period = 1.0 / caretBlinkRate;
        // On for the first half of each period: at 0.85 blinks per second, about 0.59 s of 1.18 s.
        // Resetting focusedAt restarts the lit half.
        visible = std::fmod(Time::UnscaledTime() - focusedAt, period) < period * 0.5;
    }
    c->SetEnabled(visible);
}

} // namespace engine
