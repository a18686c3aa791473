#pragma once
// The renderer's GL programs: lit solids, soft shadows, pictures in the world and the background.
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace render {

struct Program {
    GLuint id = 0;
    mutable std::map<std::string, GLint, std::less<>> uniforms;

    GLint Uniform(const char* name) const;
    ~Program();
};

bool BuildPrograms(Program& lit, Program& shadow, Program& billboard, Program& background, std::string& error);

} // namespace render
