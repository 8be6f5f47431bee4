#include "game/ui/TextSetter.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Text.h"

namespace Corvid {

REFLECT_TYPE(TextSetter, engine::Component)
{
    type.Field("replaceTemplate", &TextSetter::replaceTemplate).Method("SetValue", &TextSetter::SetValue);
}

engine::Text* TextSetter::text()
{
    if (!label) label = GetComponent<engine::Text>();
    return label.Get();
}

void TextSetter::Set(const std::vector<engine::FormatArg>& values)
{
    engine::Text* t = text();
    if (!t) return;
    if (values.empty()) {
        t->SetText(replaceTemplate);
        return;
    }
    // A template that does not fit its values shows as written rather than breaking the screen.
    t->SetText(engine::TryFormatPattern(replaceTemplate, values).value_or(replaceTemplate));
}

} // namespace Corvid
