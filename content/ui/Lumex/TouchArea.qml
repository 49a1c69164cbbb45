import QtQuick

// Tells of presses and drags on it, for views that the player turns or pulls by hand.
MouseArea {
    readonly property string kind: "TouchArea"
    signal pointerDown()
    signal pointerDragged()
    signal pointerUp()

    preventStealing: true
    onPressed: pointerDown()
    onPositionChanged: if (pressed) pointerDragged()
    onReleased: pointerUp()
}
