import QtQuick
import Lumex.Widgets

// The panel of a followed train that has no job.
FollowPanel { destination: false }
