import QtQuick
import Lumex.Widgets

// The panel of a followed train out to a mine.
FollowPanel { collects: true; resends: true }
