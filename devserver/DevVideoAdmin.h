#pragma once

class DevServer;

// The back office's requests on the devserver's one video store (DevVideos):
// "AdminVideoList" (pages, "title" filters by a part of the title),
// "AdminAddVideo" (with "vid" an update, without one a new entry at the top),
// "AdminRemoveVideo", "AdminReorderVideo" (the listed rows take the places
// they held, in the order given; the order is kept) and
// "AdminGetUploadDetails" (the media service's status of a video id).
// Refusals carry their reason as the Body text; the admin gate has already
// checked the operator's module.
void installVideoAdminHandlers(DevServer &server);
