import QtQuick

// An image by asset key. `fill` shows part of it from the left, for bars and timers; `grey` and `tint` recolour it;
// `mask`, the address of another picture, keeps it only where that picture is opaque. The two sprite vectors say where
// the picture and the mask lie in their textures, as shares of them; zero for a picture that fills its texture.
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
    property string mask: ""
    property vector4d _MainSpriteData: Qt.vector4d(0, 0, 0, 0)
    property vector4d _MaskSpriteData: Qt.vector4d(0, 0, 0, 0)
    signal failed()
    readonly property bool recoloured: grey || tint != Qt.color("white")
    // A picture recoloured or masked on the processor draws with its neighbours from the shared atlas, where a shader
    // costs a draw of its own: icons that stand in many places at once, such as on the map's pins, ask for it.
    property bool drawnAsPicture: false
    // The software renderer draws no shader effects: there the picture itself comes recoloured and masked.
    readonly property bool software: drawnAsPicture || GraphicsInfo.api === GraphicsInfo.Software
    // Without a picture there is nothing to recolour: an icon that only holds a tint for others to read, or one whose
    // picture has not loaded yet, makes no shader layer.
    readonly property bool recolouredByShader: recoloured && !software && mask == "" && source != ""
    readonly property bool maskedByShader: mask != "" && !software && source != ""

    function argb(colour) {
        const hex = value => ("0" + Math.round(value * 255).toString(16)).slice(-2)
        return hex(colour.a) + hex(colour.r) + hex(colour.g) + hex(colour.b)
    }
    function numbers(vector) {
        return vector.x + "," + vector.y + "," + vector.z + "," + vector.w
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
            // Under the mask's shader the picture is only its texture.
            opacity: icon.maskedByShader ? 0 : 1
            source: icon.source == "" ? ""
                    : icon.mask != "" && icon.software
                    ? "image://masked/" + icon.argb(icon.tint) + "/" + (icon.grey ? 1 : 0) + "/"
                      + icon.numbers(icon._MainSpriteData) + "/" + icon.numbers(icon._MaskSpriteData) + "/"
                      + encodeURIComponent(icon.mask) + "/" + encodeURIComponent(icon.source)
                    : icon.recoloured && !icon.recolouredByShader && icon.mask == ""
                    ? "image://recoloured/" + icon.argb(icon.tint) + "/" + (icon.grey ? 1 : 0) + "/"
                      + encodeURIComponent(icon.source)
                    : icon.source
            // Made at the size it is shown in the window.
            sourceSize: Qt.size(Math.max(1, icon.width * pixelsPerUnit), Math.max(1, icon.height * pixelsPerUnit))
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
        // The mask and its shader are made only while the picture is masked on the graphics card: most icons have no
        // mask, and a card or a screen holds dozens of icons.
        Loader {
            active: icon.maskedByShader
            sourceComponent: Item {
                Image {
                    id: maskPicture
                    visible: false
                    source: icon.mask
                    sourceSize: picture.sourceSize
                    smooth: true
                }
                ShaderEffect {
                    x: (picture.width - picture.paintedWidth) / 2
                    y: (picture.height - picture.paintedHeight) / 2
                    width: picture.paintedWidth
                    height: picture.paintedHeight
                    property variant source: picture
                    property variant maskSource: maskPicture
                    property color tint: icon.tint
                    property real grey: icon.grey ? 1 : 0
                    property vector4d _MainSpriteData: icon._MainSpriteData
                    property vector4d _MaskSpriteData: icon._MaskSpriteData
                    fragmentShader: "shaders/masked.frag.qsb"
                }
            }
        }
    }
}
