/*
 * Owns the GL names of one off-screen target and remakes them when the wanted size, the kind of
 * colour attachment or the context differs. Prepare must succeed before Bind is of use, and valid
 * ties the names to the context they were made in.
 */
#include "engine/render/gpu/framebuffer.h"

#include "engine/base/log.h"
#include "engine/render/gpu/gl.h"

namespace engine::render {

Framebuffer::~Framebuffer() { Release(); }

bool Framebuffer::valid() const { return framebuffer && generation == gl::ContextGeneration(); }

void Framebuffer::Release() {
    // Names from a lost context are only forgotten: in a new one the same numbers may belong to
    // other objects. Deleting a 0 does nothing, so whichever colour attachment is unused needs no
    // test.
    if (valid()) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        glDeleteRenderbuffers(1, &colorBuffer);
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    framebuffer = texture = colorBuffer = depthBuffer = 0;
    size_ = {};
}

bool Framebuffer::Prepare(Vec2Int size, bool colorTexture) {
    // Binds nothing on this early way out, so callers bind for themselves.
    if (valid() && size == size_ && (texture != 0) == colorTexture) return true;
    Release();
    if (!gl::Available() || size.x <= 0 || size.y <= 0) return false;
    generation = gl::ContextGeneration();
    size_ = size;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    if (colorTexture) {
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // There is one level only, and GL's default minifying filter wants mipmaps, without which
        // the texture samples as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    } else {
        glGenRenderbuffers(1, &colorBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    }
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        LogError("A {}x{} framebuffer cannot be made", size.x, size.y);
        // Back to all zeros, so that the next Prepare tries again.
        Release();
        return false;
    }
    return true;
}

void Framebuffer::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer); }

}  // namespace engine::render
