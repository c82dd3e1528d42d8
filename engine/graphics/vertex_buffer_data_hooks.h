// Gives the data layer's buffer operations read access to script vertex
// buffers (buffer_create_from_vertex_buffer and the like).
#pragma once

// Fills the data layer's vertex-buffer hook table; run at start-up.
void VertexBuffer_InstallBufferHooks();
