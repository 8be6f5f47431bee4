/*
 * Makes a random UUID with libuuid and returns it as text.
 */
#include "kit/base/GUIDAttribute.h"

#include <uuid/uuid.h>

std::string GUIDAttribute::Generate()
{
    uuid_t id;
    uuid_generate_random(id);
    // Room for 36 characters and the terminating zero that uuid_unparse_lower writes.
    char text[37];
    uuid_unparse_lower(id, text);
    return text;
}
