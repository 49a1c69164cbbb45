import QtQuick

// Content that the player scrolls by dragging or with the wheel.
Flickable {
    id: view
    readonly property string kind: "ScrollView"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    flickDeceleration: 3000
    maximumFlickVelocity: 4000

    function stopMovement() {
        view.cancelFlick()
    }

    // Pixels a second, as the view reports its velocity.
    function setVelocity(x, y) {
        view.cancelFlick()
        view.flick(-x, -y)
    }
}
