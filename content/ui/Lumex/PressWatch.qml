import QtQuick

// Tells whether a pointer is down on it or over it, and when it lifts, while every press goes on to what lies under it: the
// handler only watches and never takes a press.
Item {
    id: watch
    readonly property string kind: "PressWatch"
    readonly property bool held: points.active
    // A mouse pointer over it, pressed or not.
    readonly property bool hovered: hover.hovered
    readonly property bool passesPresses: true
    signal released()

    PointHandler {
        id: points
        onActiveChanged: if (!active) watch.released()
    }
    HoverHandler {
        id: hover
    }
}
