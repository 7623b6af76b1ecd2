-- The sample game's entry: answers the frame call and the client's messages, logs through
-- the client, and quits after the number of frames its settings module gives.
local settings = require 'sample_settings'

local frames = 0

-- What the sample's notice panel reports (sample_notice and its template's script).
Sample = { noticeShown = 0, noticeHidden = 0, noticeBody = nil }

LoopManager = {}
function LoopManager.update(time, frameCount, unscaledTime)
    frames = frames + 1
    -- The environment's times, set as the game sets them: by their reflection names.
    if frames == 10 then
        VorelRP.SceneTime.CurrentTime = 0.5
    elseif frames == 20 then
        VorelRP.DayNightSystem.CurrentTime = 1.5
    elseif frames == 30 then
        local weather = VorelRP.WeatherSystem
        weather.IsSpecialWether = true
        weather.SetWeatherParams(engine.Color(0.6, 0.6, 0.7, 1), 0.5, engine.Color(0.3, 0.3, 0.35, 1))
        weather.CurrentTime = 1
    end
    if frames == settings.quitAfterFrames then
        CV.LogManager.LogError(string.format("sample: quitting after %d frames (%.2f s)", frames, unscaledTime))
        CV.GameManager.Quit()
    end
end

Event = {}
function Event.dispatch(name, ...)
    CV.LogManager.LogInfo("sample: message " .. tostring(name))
end

CV.LogManager.LogError("sample: main started")

-- The login panel from the content opens on the scene's UI root.
CV.LoginTool.ShowLoginPanel("sample", Corvane.Addressable.AddressableManager.ResVersion)
