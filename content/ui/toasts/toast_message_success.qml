import Lumex.Widgets

ToastPrefab { toastKind: "success"; simple: false }
