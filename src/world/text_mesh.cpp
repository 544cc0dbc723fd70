/*
 * Exposes the text and its character size as reflected fields.
 */
#include "src/world/text_mesh.h"

void TextMesh::reflect(dusk::Reflector<TextMesh>& r) {
    r.field("text", &TextMesh::text);
    r.field("characterSize", &TextMesh::characterSize);
}
