import QtQuick

// An image by asset key. `fill` shows part of it from the left, for bars and timers; `grey` and `tint` recolour it.
Item {
    id: icon
    readonly property string kind: "Image"
    // Code sets `source` through the image widget; a prefab may name a fixed icon by `key` instead.
    property string key: ""
    property string source: Theme.icon(key)
    property var variants: []
    property color tint: "white"
    property real fill: 1
    property bool grey: false
    property alias fillMode: picture.fillMode
    signal failed()
    readonly property bool recoloured: grey || tint != Qt.color("white")
    // The software renderer draws no shader effects: there the picture itself comes recoloured.
    readonly property bool recolouredByShader: recoloured && GraphicsInfo.api !== GraphicsInfo.Software

    function argb(colour) {
        const hex = value => ("0" + Math.round(value * 255).toString(16)).slice(-2)
        return hex(colour.a) + hex(colour.r) + hex(colour.g) + hex(colour.b)
    }

    implicitWidth: 64
    implicitHeight: 64

    Item {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        width: parent.width * Math.max(0, Math.min(1, icon.fill))
        clip: icon.fill < 1

        Image {
            id: picture
            width: icon.width
            height: icon.height
            source: icon.recoloured && !icon.recolouredByShader && icon.source != ""
                    ? "image://recoloured/" + icon.argb(icon.tint) + "/" + (icon.grey ? 1 : 0) + "/"
                      + encodeURIComponent(icon.source)
                    : icon.source
            sourceSize: Qt.size(Math.max(1, icon.width), Math.max(1, icon.height))
            fillMode: Image.PreserveAspectFit
            smooth: true
            onStatusChanged: {
                if (status === Image.Error) {
                    icon.failed()
                }
            }
            layer.enabled: icon.recolouredByShader
            layer.effect: ShaderEffect {
                property color tint: icon.tint
                property real grey: icon.grey ? 1 : 0
                fragmentShader: "shaders/recolour.frag.qsb"
            }
        }
    }
}
