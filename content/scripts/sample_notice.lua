-- The sample's notice panel: a dimmed panel with a body line; a click on the dim mask closes it.
local SampleNotice = {}

function SampleNotice.__onInit(self)
    Sample.noticeBody = self.body
end

return SampleNotice
