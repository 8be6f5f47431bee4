/*
 * Writes values as text into the label on the same object; without a label both calls do nothing.
 */
#include "framework/ui/TextConcat.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace Tandem {

void TextConcat::Clear(const engine::Value& data)
{
    if (auto* label = GetComponent<engine::Text>()) label->SetText(data.ToString());
}

void TextConcat::Append(const engine::Value& txt)
{
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    const std::string old = label->GetText();
    // With the default separator, appending B to A gives two lines, while appending B to an empty
    // label gives B with no blank line above.
    label->SetText(old + (old.empty() ? "" : separator) + txt.ToString());
}

REFLECT_TYPE(TextConcat, engine::Component)
{
    type.Field("separator", &TextConcat::separator)
        .Method("Clear", &TextConcat::Clear)
        .Method("Append", &TextConcat::Append);
}

} // namespace Tandem
