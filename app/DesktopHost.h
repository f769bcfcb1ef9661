// The host's part on the desktop, where no Android application polls the bridge: once a frame it reads
// the posted status as the host's GameThread would and answers the daily notification (1101) at once as
// dealt with (1104), so a first start each day does not leave the title waiting for a host that is not
// there. Headless runs leave the answer to their input timeline.
#pragma once

class DesktopHost {
public:
    // Reads the status slot; a newly posted 1101 is answered with 1104.
    void poll();

private:
    int m_nLastStatus = 0;
};
