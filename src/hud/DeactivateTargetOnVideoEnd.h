#pragma once
// Hides an object (the splash's intro card) once its video has played to the end.
#include "engine/describe.h"
#include "engine/video/video_player.h"

namespace hud {

class DeactivateTargetOnVideoEnd : public engine::Component {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::SceneObject> targetObject;

    void on_start();
    void VideoEnded();
    static void describe(engine::Describe<DeactivateTargetOnVideoEnd>& d) {
        d.field("videoPlayer", &DeactivateTargetOnVideoEnd::videoPlayer)
            .field("targetObject", &DeactivateTargetOnVideoEnd::targetObject);
    }
};

}  // namespace hud
