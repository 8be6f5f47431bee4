/*
 * Keeps one growing message in `msg`: Clear starts it over from a formatted value, Append extends
 * it, Out extends and logs all of it, and Log bypasses it.
 */
#include "framework/ui/Logify.h"

#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "framework/ui/DataConverter.h"

namespace Tandem {

void Logify::Clear(const engine::Value& data)
{
    // A bad pattern from an asset keeps the plain text instead of failing the slot.
    msg = DataConverter::FormatValue(clearFormat, data).value_or(data.ToString());
}

void Logify::Append(const engine::Value& data) { msg = msg + separator + data.ToString(); }

void Logify::Out(const engine::Value& data)
{
    // msg stays after it is written: Clear("a"), Out("b"), Out("c") logs "a\nb", then "a\nb\nc".
    Append(data);
    engine::Log::Info(msg);
}

void Logify::Log(const engine::Value& data) { engine::Log::Info(data.ToString()); }

REFLECT_TYPE(Logify, engine::Component)
{
    type.Field("clearFormat", &Logify::clearFormat)
        .Field("separator", &Logify::separator)
        .Field("msg", &Logify::msg)
        .Method("Clear", &Logify::Clear)
        .Method("Append", &Logify::Append)
        .Method("Out", &Logify::Out)
        .Method("Log", &Logify::Log);
}

} // namespace Tandem
